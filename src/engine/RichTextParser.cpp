// The reader of the UI's rich-text markup.
#include "engine/RichTextParser.h"

#include <charconv>
#include <optional>

namespace halden::engine {

namespace {

std::optional<int> HexByte(std::string_view two) {
    int value = 0;
    const auto [end, error] = std::from_chars(two.data(), two.data() + 2, value, 16);
    if (error != std::errc{} || end != two.data() + 2) {
        return std::nullopt;
    }
    return value;
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const auto byte = HexByte(text.substr(1 + i * 2, 2));
        if (!byte) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(*byte) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Values may stand in quotes: <color="#FF0000">.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::optional<int> ParseSize(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value <= 0 || value > 1000) {
        return std::nullopt;
    }
    return value;
}

// The open styles and the runs made so far.
class RunBuilder {
  public:
    std::vector<TextRun> Finish() {
        Flush();
        return std::move(runs_);
    }

    void AddText(std::string_view text) { pending_ += text; }

    // Applies a tag's body (what stands between '<' and '>'); false when it
    // is not one of ours, so the caller keeps it as text.
    bool Apply(std::string_view tag) {
        if (tag == "br") {
            pending_ += '\n';
            return true;
        }
        if (tag == "b" || tag == "i") {
            Flush();
            ++(tag == "b" ? bold_ : italic_);
            return true;
        }
        if (tag == "/b" || tag == "/i") {
            int& depth = tag == "/b" ? bold_ : italic_;
            return Close(depth);
        }
        if (tag == "/color") {
            return Pop(colors_);
        }
        if (tag == "/size") {
            return Pop(sizes_);
        }
        if (tag.starts_with("color=")) {
            return Push(colors_, ParseHexColor(Unquote(tag.substr(6))));
        }
        if (tag.starts_with("size=")) {
            return Push(sizes_, ParseSize(Unquote(tag.substr(5))));
        }
        return false;
    }

  private:
    bool Close(int& depth) {
        if (depth == 0) {
            return false;
        }
        Flush();
        --depth;
        return true;
    }

    template <class T>
    bool Push(std::vector<T>& stack, std::optional<T> value) {
        if (!value) {
            return false;
        }
        Flush();
        stack.push_back(*value);
        return true;
    }

    template <class T>
    bool Pop(std::vector<T>& stack) {
        if (stack.empty()) {
            return false;
        }
        Flush();
        stack.pop_back();
        return true;
    }

    void Flush() {
        if (pending_.empty()) {
            return;
        }
        TextRun run{std::move(pending_), bold_ > 0, italic_ > 0, std::nullopt, std::nullopt};
        if (!colors_.empty()) {
            run.color = colors_.back();
        }
        if (!sizes_.empty()) {
            run.size = sizes_.back();
        }
        pending_.clear();
        if (!runs_.empty() && SameStyle(runs_.back(), run)) {
            runs_.back().text += run.text;
        } else {
            runs_.push_back(std::move(run));
        }
    }

    static bool SameStyle(const TextRun& a, const TextRun& b) {
        return a.bold == b.bold && a.italic == b.italic && a.color == b.color && a.size == b.size;
    }

    std::vector<TextRun> runs_;
    std::string pending_;
    int bold_ = 0;
    int italic_ = 0;
    std::vector<Color> colors_;
    std::vector<int> sizes_;
};

}  // namespace

// One pass: the first '>' after a '<' is kept while later '<' are read, so
// a long run of '<' without '>' does not search to the end again for each.
std::vector<TextRun> RichTextParser::Parse(std::string_view markup) {
    RunBuilder builder;
    size_t at = 0;
    size_t close = 0;  // the first '>' after the current '<', once looked for
    while (at < markup.size()) {
        const size_t open = markup.find('<', at);
        if (open == std::string_view::npos) {
            builder.AddText(markup.substr(at));
            break;
        }
        builder.AddText(markup.substr(at, open - at));
        if (close <= open) {
            close = markup.find('>', open + 1);
        }
        if (close == std::string_view::npos) {
            // No tag can close from here on: the rest is text.
            builder.AddText(markup.substr(open));
            break;
        }
        const std::string_view tag = markup.substr(open + 1, close - open - 1);
        if (tag.find('<') != std::string_view::npos) {
            // A '<' that starts no tag is a character like any other.
            builder.AddText("<");
            at = open + 1;
            continue;
        }
        if (!builder.Apply(tag)) {
            builder.AddText(markup.substr(open, close - open + 1));
        }
        at = close + 1;
    }
    return builder.Finish();
}

}  // namespace halden::engine
