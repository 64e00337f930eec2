/*
 * Builds shell command lines from the configured tool paths, runs them through
 * fixtures::RunCommand and hands back exit status and text. RunSplit adds a temporary file to keep
 * standard error apart, and the JSON helpers turn captured text into values.
 */
#include "tests/cli/cli_run.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include <unistd.h>
#include <sstream>

#include "tests/fixtures/media_probe.h"
#include "tests/fixtures/recording.h"

namespace quillon::testing {

CliRun RunBhd2mp4(const std::string& arguments) {
    CliRun run{};
    run.output = fixtures::RunCommand(std::string(QUILLON_BHD2MP4) + " " + arguments, &run.status);
    return run;
}

CliRun RunBhdinfo(const std::string& arguments) {
    CliRun run{};
    run.output = fixtures::RunCommand(std::string(QUILLON_BHDINFO) + " " + arguments, &run.status);
    return run;
}

SplitRun RunSplit(const std::string& command) {
    char name[] = "/tmp/quillon-stderr.XXXXXX";
    // mkstemp creates the file and writes its unique name over the X's, so the array must be
    // writable.
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("cannot make a file for standard error");
    close(fd);
    SplitRun run{};
    // The redirection is appended last, so in a pipeline it catches the standard error of the last
    // command alone.
    run.out = fixtures::RunCommand(command + " 2>" + fixtures::ShellQuote(name), &run.status);
    const fixtures::Bytes err = fixtures::ReadFileBytes(name);
    run.err.assign(err.begin(), err.end());
    std::remove(name);
    return run;
}

Json::Value ParseJson(const std::string& text) {
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    // The failure is not fatal: the caller still gets a value and carries on.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors)) ADD_FAILURE() << errors << ": " << text;
    return value;
}

std::vector<Json::Value> ParseJsonLines(const std::string& text) {
    std::vector<Json::Value> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(ParseJson(line));
    return lines;
}

}  // namespace quillon::testing
