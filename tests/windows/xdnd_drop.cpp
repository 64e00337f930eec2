// xdnd-drop X Y FILE...
// Drops files on the window at root point X,Y as a file manager's drag would:
// the XDND protocol (versions 3 to 5) with the files as text/uri-list, on the
// display DISPLAY names. Exits 0 once the target has taken the drop, and with
// one of the codes below otherwise, each with a line on stderr.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace {

enum ExitCode {
    DROPPED = 0,
    USAGE = 1,         // bad arguments, or no display or selection to drag with
    NO_TARGET = 2,     // no XDND-aware window at the point, or one of an older version
    REFUSED = 3,       // the target's status declined the drop
    TIMED_OUT = 4,     // the target did not answer in time
    NOT_FINISHED = 5,  // the target ended the drop without taking it
};

constexpr long OUR_VERSION = 5;
constexpr long OLDEST_VERSION = 3;  // the first whose messages carry the version and the target
constexpr auto ANSWER_TIME = std::chrono::seconds(15);

// Every byte but the unreserved ones and "/" as %XX, so spaces and UTF-8 names survive.
std::string FileUri(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

struct Atoms {
    explicit Atoms(Display* display)
        : aware(XInternAtom(display, "XdndAware", False)),
          proxy(XInternAtom(display, "XdndProxy", False)),
          selection(XInternAtom(display, "XdndSelection", False)),
          enter(XInternAtom(display, "XdndEnter", False)),
          position(XInternAtom(display, "XdndPosition", False)),
          status(XInternAtom(display, "XdndStatus", False)),
          drop(XInternAtom(display, "XdndDrop", False)),
          finished(XInternAtom(display, "XdndFinished", False)),
          leave(XInternAtom(display, "XdndLeave", False)),
          copy(XInternAtom(display, "XdndActionCopy", False)),
          uriList(XInternAtom(display, "text/uri-list", False)),
          targets(XInternAtom(display, "TARGETS", False)) {}
    Atom aware, proxy, selection, enter, position, status, drop, finished, leave, copy, uriList, targets;
};

// The single window value of a property of type WINDOW, or None.
Window WindowProperty(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    Window value = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1) {
        value = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
    return value;
}

// The XdndAware version of the window, 0 when it takes no drops.
long AwareVersion(Display* display, Window window, const Atoms& atoms) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && count == 1) {
        version = static_cast<long>(*reinterpret_cast<Atom*>(data));
    }
    if (data) XFree(data);
    return version;
}

// The topmost XDND-aware window at the root point, searched down from the root's children.
Window AwareWindowAt(Display* display, int x, int y, const Atoms& atoms) {
    const Window root = DefaultRootWindow(display);
    Window current = root;
    for (;;) {
        int childX = 0;
        int childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, current, x, y, &childX, &childY, &child) || child == None) return None;
        if (AwareVersion(display, child, atoms) > 0) return child;
        current = child;
    }
}

// A server time for the selection and the messages: that of a property change of our own.
Time ServerTime(Display* display, Window window) {
    const Atom stamp = XInternAtom(display, "XDND_DROP_TIME", False);
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

class DragSource {
public:
    DragSource(Display* display, std::string uriList)
        : display_(display), atoms_(display), uriList_(std::move(uriList)) {
        source_ = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
        XSelectInput(display, source_, PropertyChangeMask);
        time_ = ServerTime(display, source_);
        XSetSelectionOwner(display, atoms_.selection, source_, time_);
    }
    ~DragSource() { XDestroyWindow(display_, source_); }
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    int Drop(int x, int y) {
        if (XGetSelectionOwner(display_, atoms_.selection) != source_) return Fail(USAGE, "cannot own XdndSelection");
        target_ = AwareWindowAt(display_, x, y, atoms_);
        if (target_ == None) return Fail(NO_TARGET, "no XDND-aware window at the point");
        const long version = std::min(AwareVersion(display_, target_, atoms_), OUR_VERSION);
        if (version < OLDEST_VERSION) return Fail(NO_TARGET, "the window speaks an XDND version older than 3");
        // A proxy takes the messages when it names itself as its own proxy; they still name the target.
        const Window proxy = WindowProperty(display_, target_, atoms_.proxy);
        receiver_ = proxy != None && WindowProperty(display_, proxy, atoms_.proxy) == proxy ? proxy : target_;

        Send(atoms_.enter, {static_cast<long>(source_), version << 24, static_cast<long>(atoms_.uriList), 0, 0});
        Send(atoms_.position,
             {static_cast<long>(source_), 0, (long{x} << 16) | long{y}, static_cast<long>(time_),
              static_cast<long>(atoms_.copy)});
        XEvent status;
        if (!Await(atoms_.status, status)) {
            Send(atoms_.leave, {static_cast<long>(source_), 0, 0, 0, 0});
            return Fail(TIMED_OUT, "no XdndStatus from the target");
        }
        if ((status.xclient.data.l[1] & 1) == 0) {
            Send(atoms_.leave, {static_cast<long>(source_), 0, 0, 0, 0});
            return Fail(REFUSED, "the target does not take the drop");
        }
        Send(atoms_.drop, {static_cast<long>(source_), 0, static_cast<long>(time_), 0, 0});
        XEvent finished;
        if (!Await(atoms_.finished, finished)) return Fail(TIMED_OUT, "no XdndFinished from the target");
        // Before version 5 the message does not say whether the drop was taken.
        if (version >= 5 && (finished.xclient.data.l[1] & 1) == 0) return Fail(NOT_FINISHED, "the target did not take the drop");
        return DROPPED;
    }

private:
    static int Fail(int code, const char* why) {
        std::fprintf(stderr, "xdnd-drop: %s\n", why);
        return code;
    }

    void Send(Atom type, const long (&data)[5]) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target_;
        event.xclient.message_type = type;
        event.xclient.format = 32;
        for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
        XSendEvent(display_, receiver_, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Serves requests for the data until the target's message of that type comes.
    bool Await(Atom type, XEvent& message) {
        const auto deadline = std::chrono::steady_clock::now() + ANSWER_TIME;
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XNextEvent(display_, &message);
                if (message.type == SelectionRequest) {
                    Serve(message.xselectionrequest);
                } else if (message.type == ClientMessage && message.xclient.message_type == type &&
                           static_cast<Window>(message.xclient.data.l[0]) == target_) {
                    return true;
                }
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, 100);
        }
        return false;
    }

    void Serve(const XSelectionRequestEvent& request) {
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.time = request.time;
        // Old clients name no property: the target's name serves.
        const Atom property = request.property == None ? request.target : request.property;
        answer.property = None;
        if (request.selection == atoms_.selection && request.target == atoms_.uriList) {
            XChangeProperty(display_, request.requestor, property, atoms_.uriList, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(uriList_.data()), static_cast<int>(uriList_.size()));
            answer.property = property;
        } else if (request.selection == atoms_.selection && request.target == atoms_.targets) {
            const Atom offered[] = {atoms_.targets, atoms_.uriList};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            answer.property = property;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
        XFlush(display_);
    }

    Display* display_;
    Atoms atoms_;
    std::string uriList_;
    Window source_ = None;
    Window target_ = None;
    Window receiver_ = None;
    Time time_ = CurrentTime;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: xdnd-drop X Y FILE...\n");
        return USAGE;
    }
    char* end = nullptr;
    const long x = std::strtol(argv[1], &end, 10);
    const bool xRead = *end == '\0';
    const long y = std::strtol(argv[2], &end, 10);
    if (!xRead || *end != '\0' || x < 0 || y < 0 || x > 0x7fff || y > 0x7fff) {
        std::fprintf(stderr, "xdnd-drop: X and Y are a point on the screen\n");
        return USAGE;
    }
    std::string uriList;
    for (int i = 3; i < argc; ++i) {
        if (argv[i][0] != '/') {
            std::fprintf(stderr, "xdnd-drop: %s: not a whole path\n", argv[i]);
            return USAGE;
        }
        uriList += FileUri(argv[i]) + "\r\n";
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xdnd-drop: cannot open the display\n");
        return USAGE;
    }
    int code = USAGE;
    {
        DragSource source(display, std::move(uriList));
        code = source.Drop(static_cast<int>(x), static_cast<int>(y));
    }
    XCloseDisplay(display);
    return code;
}
