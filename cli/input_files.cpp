/*
 * Expands command-line paths into a list of distinct recordings. A directory is walked and its
 * recordings sorted, anything else goes straight into the list, and both routes end in the same
 * identity check, whose set lasts for the whole search. A file met again therefore keeps its first
 * place. What the walk cannot take is collected with a reason and does not end the search.
 */
#include "cli/input_files.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "platform/path_text.h"

namespace quillon {
namespace fs = std::filesystem;
namespace {

// Why a name that looks like a recording is no file to convert; empty for a regular file.
std::string SpecialKind(const fs::directory_entry& entry) {
    std::error_code code;
    // status() follows links, so a dangling link shows up as not_found. The walk handles real
    // directories itself, which is why a directory seen here must be a link.
    switch (entry.status(code).type()) {
        case fs::file_type::regular: return {};
        case fs::file_type::not_found: return "a link to nothing";
        case fs::file_type::fifo: return "a FIFO, not a regular file";
        case fs::file_type::socket: return "a socket, not a regular file";
        case fs::file_type::block:
        case fs::file_type::character: return "a device, not a regular file";
        case fs::file_type::directory: return "a link to a directory";
        default: return "not a regular file";
    }
}

class TreeWalk {
public:
    explicit TreeWalk(InputSearch& search) : search_(search) {}

    // Folders one at a time from a stack, so that one that cannot be read is named and the rest still walked.
    void Walk(const fs::path& root) {
        std::vector<InputFile> found;
        std::vector<PassedOver> special, unreadable;
        std::vector<fs::path> folders{root};
        while (!folders.empty()) {
            // Moved out before pop_back destroys the element and before a later push_back can
            // reallocate the vector.
            const fs::path folder = std::move(folders.back());
            folders.pop_back();
            std::error_code code;
            // A failure to open or advance sets `code` and ends the loop. Recordings already found
            // in the folder are kept, and the folder is still reported below.
            for (fs::directory_iterator entries(folder, code), end; !code && entries != end; entries.increment(code)) {
                const fs::directory_entry& entry = *entries;
                std::error_code typeCode;
                // Not following links keeps one that points at a parent folder from making the
                // walk endless.
                if (entry.is_directory(typeCode) && !entry.is_symlink(typeCode)) {
                    folders.push_back(entry.path());
                } else if (HasBhdExtension(entry.path())) {
                    const std::string kind = SpecialKind(entry);
                    // With root "in", the file "in/a/b.bhd" gets the relative path "a/b.bhd".
                    if (kind.empty()) found.push_back({entry.path(), entry.path().lexically_relative(root)});
                    else special.push_back({entry.path(), kind});
                }
            }
            if (code) unreadable.push_back({folder, "cannot read this folder: " + code.message()});
        }
        // Directory listings come in no specified order, so sorting before Add is what makes the
        // result, and which of two duplicates is kept, repeatable.
        std::sort(found.begin(), found.end(), [](const InputFile& a, const InputFile& b) { return a.path < b.path; });
        for (InputFile& file : found) Add(std::move(file));
        AppendInNameOrder(special, search_.specialFiles);
        AppendInNameOrder(unreadable, search_.unreadableFolders);
    }

    void Add(InputFile file) {
        if (seen_.insert(Identity(file.path)).second) search_.files.push_back(std::move(file));
    }

private:
    static void AppendInNameOrder(std::vector<PassedOver>& items, std::vector<PassedOver>& to) {
        std::sort(items.begin(), items.end(), [](const PassedOver& a, const PassedOver& b) { return a.path < b.path; });
        to.insert(to.end(), items.begin(), items.end());
    }

    // Two spellings of one file ("a.bhd", "./dir/../a.bhd", a link) are one file.
    static fs::path Identity(const fs::path& path) {
        std::error_code code;
        const fs::path canonical = fs::weakly_canonical(path, code);
        // If links cannot be resolved, the absolute path with "." and ".." folded by text alone
        // serves as the identity.
        return code ? fs::absolute(path, code).lexically_normal() : canonical;
    }

    InputSearch& search_;
    std::set<fs::path> seen_;
};

}  // namespace

bool HasBhdExtension(const fs::path& path) {
    std::string extension = PathToUtf8(path.extension());
    // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes
    // above 0x7F can be as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".bhd";
}

InputSearch ExpandInputs(const std::vector<fs::path>& arguments) {
    InputSearch search;
    TreeWalk walk(search);
    for (const fs::path& argument : arguments) {
        std::error_code code;
        // is_directory follows links, so a link to a directory is walked when named as an
        // argument, though not when met inside a walk.
        if (fs::is_directory(argument, code)) walk.Walk(argument);
        else walk.Add({argument, argument.filename()});  // what is no regular file fails when it is converted
    }
    return search;
}

}  // namespace quillon
