// notice-reply [--zlib] DOCUMENT.json
// Writes the reply page that carries DOCUMENT.json (UTF-8) to standard output,
// ready for the maker's server to publish.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "notice/notice_sizes.h"
#include "notice/reply_writer.h"

int main(int argc, char** argv) {
    bool zlib = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--zlib")
            zlib = true;
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() != 1) {
        std::cerr << "usage: notice-reply [--zlib] DOCUMENT.json\n";
        return 2;
    }
    std::ifstream file(paths[0], std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "notice-reply: cannot open " << paths[0] << "\n";
        return 1;
    }
    const std::string document((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        std::cerr << "notice-reply: cannot read " << paths[0] << "\n";
        return 1;
    }
    // The client would reject it; better to say so here than publish a dead notice.
    if (document.size() > quillon::PAYLOAD_BUFFER_SIZE) {
        std::cerr << "notice-reply: the document exceeds " << quillon::PAYLOAD_BUFFER_SIZE << " bytes\n";
        return 1;
    }
    try {
        std::cout << quillon::MakeNoticeReplyPage(quillon::MakeNoticeEnvelope(document, zlib));
    } catch (const std::exception& error) {
        std::cerr << "notice-reply: " << error.what() << "\n";
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
