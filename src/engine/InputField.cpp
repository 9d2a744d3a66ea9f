// Editable texts: focus, typing, limits and content types.
#include "engine/InputField.h"

#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Text.h"

namespace halden::engine {

namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

size_t CodePointCount(const std::string& text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size();
         at += SequenceLength(static_cast<unsigned char>(text[at]))) {
        ++count;
    }
    return count;
}

// The start of the last character.
size_t LastCharacterStart(const std::string& text) {
    size_t at = text.size();
    while (at > 0 && (static_cast<unsigned char>(text[at - 1]) & 0xC0) == 0x80) {
        --at;
    }
    return at > 0 ? at - 1 : 0;
}

}  // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0) {
        std::string cut;
        for (size_t at = 0, count = 0;
             at < text.size() && count < static_cast<size_t>(characterLimit); ++count) {
            const size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
            cut += text.substr(at, length);
            at += length;
        }
        text = std::move(cut);
    }
    Change(std::move(text));
}

void InputField::Change(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Refresh();
    Scene::Guard("value-changed listener", [this] { onValueChanged.Invoke(text_); });
}

void InputField::Refresh() {
    if (textComponent) {
        textComponent->SetText(
            contentType == ContentType::Password ? std::string(CodePointCount(text_), '*') : text_);
    }
    if (placeholder) {
        placeholder->SetEnabled(text_.empty());
    }
}

void InputField::ActivateInputField() {
    if (!interactable_ || !IsActiveAndEnabled() || !CanvasGroup::EffectAt(GetNode()).interactable) {
        return;
    }
    for (InputField* other : GetScene().Root().GetComponentsInChildren<InputField>(true)) {
        if (other != this) {
            other->DeactivateInputField();
        }
    }
    focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    Scene::Guard("end-edit listener", [this] { onEndEdit.Invoke(text_); });
}

bool InputField::Accepts(char32_t c) const {
    if (c == '\n') {
        return lineType == LineType::MultiLine;
    }
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    const bool digit = c >= '0' && c <= '9';
    switch (contentType) {
        case ContentType::IntegerNumber:
            return digit || (c == '-' && text_.empty());
        case ContentType::DecimalNumber:
            return digit || c == '.' || c == ',' || (c == '-' && text_.empty());
        case ContentType::EmailAddress:
            return c != ' ';
        default:
            return true;
    }
}

void InputField::Type(const std::string& typed) {
    for (size_t at = 0; at < typed.size();) {
        const size_t length = SequenceLength(static_cast<unsigned char>(typed[at]));
        const std::string character = typed.substr(at, length);
        at += length;
        const bool full =
            characterLimit > 0 && CodePointCount(text_) >= static_cast<size_t>(characterLimit);
        // Only the first byte decides for the checks above (ASCII classes).
        const auto first = static_cast<unsigned char>(character[0]);
        if (!full && Accepts(length == 1 ? first : 0x80)) {
            Change(text_ + character);
        }
    }
}

void InputField::Backspace() {
    if (!text_.empty()) {
        Change(text_.substr(0, LastCharacterStart(text_)));
    }
}

void InputField::Update() {
    if (!focused_) {
        return;
    }
    const Input& input = GetScene().GetInput();
    if (input.GetKeyDown(Key::Backspace)) {
        Backspace();
    }
    Type(input.TypedText());
    if (input.GetKeyDown(Key::Enter)) {
        if (lineType == LineType::MultiLine) {
            Type("\n");
        } else {
            DeactivateInputField();
        }
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace halden::engine
