// The whole app run as a user would: `halden run --headless --script`
// against the dev server on loopback, at a position in Quenby, read back
// through its event stream and UI dumps. Header only: it names the binary
// the test program was built with.
#pragma once

#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "data/NrbfString.h"
#include "platform/Settings.h"
#include "support/SessionFolder.h"

namespace halden::test {

class EndToEndFixture : public ::testing::Test {
  protected:
    SessionFolder folder;  // the player inherits its cache folder
    DevServer server{ServeCommand::DefaultContent(),
                     platform::Settings::Get("HALDEN_ACCESS_SEGMENT")};
    std::vector<std::string> lines;
    int status = -1;
    std::string locale = "en_US.UTF-8";  // the device's

    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Runs the app at a position in Quenby. Until the user picks another
    // language the app speaks its stored default, Portuguese, whatever the
    // device's locale.
    void Run(const std::string& script, const std::string& contentUrl) {
        const auto scriptFile = folder / "script.txt";
        std::ofstream(scriptFile) << script;
        const std::string command =
            "LANG=" + locale + " LC_ALL= LC_MESSAGES= " + std::string(HALDEN_BINARY) +
            " run --headless --script " + scriptFile.string() + " --content-url " + contentUrl +
            " --data-dir " + (folder / "data").string() + " --location 32.65,-16.91 2>" +
            (folder / "err").string();
        lines.clear();
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[65536];
        std::string pending;
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            pending.append(buffer, n);
        }
        status = WEXITSTATUS(pclose(pipe));
        for (size_t start = 0, end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(pending.substr(start, end - start));
        }
    }
    std::string ContentUrl() const { return server.ContentUrl(); }
    // The JSON text of the run's stored data file; empty when it is not whole.
    std::string StoredState() const {
        std::ifstream in(folder / "data" / "AppSavedData.data", std::ios::binary);
        const std::string stream{std::istreambuf_iterator<char>(in), {}};
        const auto text = NrbfString::Decode(stream);
        return text ? std::string(*text) : std::string();
    }
    // What the run wrote on its error stream.
    std::string Errors() const {
        std::ifstream in(folder / "err");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // An address where nothing answers.
    static std::string DeadUrl() { return "http://127.0.0.1:9/app/x/Get_AllData.php"; }

    std::vector<std::string> Events(const std::string& kind) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.find("\"kind\":\"" + kind + "\"") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    bool Has(const std::string& kind, const std::string& piece) const {
        for (const std::string& line : Events(kind)) {
            if (line.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The dumps, in order.
    std::vector<std::string> Dumps() const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.find("\"stack\":") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The top of the stack and every text on screen of a dump.
    struct Screen {
        std::string top;
        std::vector<std::string> texts;
        std::vector<std::string> names;
        // The text of each node that has one, by the node's path, in drawing order.
        std::vector<std::pair<std::string, std::string>> textsByPath;
    };
    static Screen Read(const std::string& dump) {
        simdjson::dom::parser parser;
        simdjson::dom::element doc = parser.parse(dump);
        Screen screen;
        for (simdjson::dom::element entry : doc["stack"].get_array()) {
            if (bool(entry["active"])) {
                screen.top = std::string(std::string_view(entry["class"]));
            }
        }
        for (simdjson::dom::element node : doc["nodes"].get_array()) {
            const std::string path{std::string_view(node["path"])};
            screen.names.push_back(path.substr(path.rfind('/') + 1));
            std::string_view text;
            if (node["text"].get(text) == simdjson::SUCCESS) {
                screen.texts.emplace_back(text);
                screen.textsByPath.emplace_back(path, text);
            }
        }
        return screen;
    }
    static bool Contains(const std::vector<std::string>& all, const std::string& piece) {
        for (const std::string& one : all) {
            if (one.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace halden::test
