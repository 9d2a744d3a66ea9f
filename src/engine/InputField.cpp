// Editable texts: focus, typing at the caret, limits and content types.
#include "engine/InputField.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/TextLayout.h"

namespace halden::engine {

namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    // Edits a UTF-8 string around a caret kept as a byte offset, while limits and the public caret
    // position count characters. Typing and deleting build a new string and hand it with its new
    // caret to Change, which stores it, refreshes the shown text and calls the listeners. Update
    // feeds the frame's keys and typed text to these methods while the field is focused. Focus
    // moves through ActivateInputField and DeactivateInputField, and the latter reports the end of
    // the edit.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

size_t NextCharacter(const std::string& text, size_t at) {
    // A sequence cut short at the end of the text is clamped, so the result never passes the end.
    return std::min(text.size(), at + SequenceLength(static_cast<unsigned char>(text[at])));
}

size_t PreviousCharacter(const std::string& text, size_t at) {
    // Steps back over continuation bytes (10xxxxxx) to the lead byte. In "aé", from offset 3, it
    // skips the second byte of é and returns 1.
    while (at > 0 && (static_cast<unsigned char>(text[at - 1]) & 0xC0) == 0x80) {
        --at;
    }
    return at > 0 ? at - 1 : 0;
}

size_t CodePointCount(const std::string& text, size_t end) {
    size_t count = 0;
    for (size_t at = 0; at < end; at = NextCharacter(text, at)) {
        ++count;
    }
    return count;
}

}  // namespace

void InputField::SetText(std::string text) {
    // Cuts between whole characters: a limit of 2 on "éab" keeps three bytes, "éa".
    if (characterLimit > 0) {
        size_t end = 0;
        for (int count = 0; end < text.size() && count < characterLimit; ++count) {
            end = NextCharacter(text, end);
        }
        text.resize(end);
    }
    const size_t caret = text.size();
    Change(std::move(text), caret);
}

void InputField::Change(std::string text, size_t caret) {
    // Set before the comparison, so the caret moves even when the text is the same, and listeners
    // already find it in its new place.
    caret_ = std::min(caret, text.size());
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Refresh();
    Scene::Guard("value-changed listener", [this] { onValueChanged.Invoke(text_); });
}

void InputField::Refresh() {
    if (textComponent) {
        // A password shows one star per character, not per byte, so character positions in the
        // shown text match those in text_. PlaceCaretAt relies on this.
        textComponent->SetText(contentType == ContentType::Password
                                   ? std::string(CodePointCount(text_, text_.size()), '*')
                                   : text_);
    }
    if (placeholder) {
        placeholder->SetEnabled(text_.empty());
    }
}

int InputField::CaretPosition() const {
    return static_cast<int>(CodePointCount(text_, caret_));
}

void InputField::SetCaretPosition(int characters) {
    caret_ = 0;
    for (int i = 0; i < characters && caret_ < text_.size(); ++i) {
        caret_ = NextCharacter(text_, caret_);
    }
}

void InputField::PlaceCaretAt(Vector2 screen) {
    if (!textComponent) {
        return;
    }
    const ResolvedRect rect = RectResolver::Resolve(textComponent->GetNode());
    Vector2 local;
    if (!rect.ScreenToLocal(screen, local)) {
        return;
    }
    // From the pivot-centred, upward space to the rectangle's top-left, downward one.
    const Vector2 min = rect.LocalMin();
    // In a 200 × 40 rectangle with a centred pivot, the minimum is (-100, -20), so local (-90, 15)
    // becomes (10, 5).
    const Vector2 point{local.x - min.x, min.y + rect.size.y - local.y};
    GObjectPtr<PangoLayout> layout = TextLayout::Create(*textComponent, rect.size.x);
    const int index = TextLayout::IndexAt(*textComponent, layout.get(), rect.size, point);
    const char* shown = pango_layout_get_text(layout.get());
    // The index counts bytes of the shown text, which differ from those of text_ for a password: é
    // takes two bytes but its star one. Going through a character count gives the right place in
    // both.
    SetCaretPosition(static_cast<int>(g_utf8_pointer_to_offset(shown, shown + index)));
}

void InputField::ActivateInputField() {
    if (!interactable_ || !IsActiveAndEnabled() || !CanvasGroup::EffectAt(GetNode()).interactable) {
        return;
    }
    // The other fields end their edits first, so their end-edit listeners run before this field
    // has the focus.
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
    // Cleared before the listeners run, so one that deactivates the field again returns at once
    // and the edit ends only once.
    focused_ = false;
    Scene::Guard("end-edit listener", [this] { onEndEdit.Invoke(text_); });
}

bool InputField::Accepts(char32_t c) const {
    // Tested before the control characters, which would otherwise refuse it in multi-line fields
    // too.
    if (c == '\n') {
        return lineType == LineType::MultiLine;
    }
    if (c < 0x20 || c == 0x7F) {
        return false;
    }
    const bool digit = c >= '0' && c <= '9';
    // A minus goes in only at the very start, and only when the text does not begin with one
    // already.
    const bool leadingMinus = c == '-' && caret_ == 0 && !text_.starts_with('-');
    switch (contentType) {
        case ContentType::IntegerNumber:
            return digit || leadingMinus;
        case ContentType::DecimalNumber:
            return digit || c == '.' || c == ',' || leadingMinus;
        case ContentType::EmailAddress:
            return c != ' ';
        case ContentType::PhoneNumber:
            return digit || c == '+' || c == ' ';
        default:
            return true;
    }
}

void InputField::Type(const std::string& typed) {
    for (size_t at = 0; at < typed.size();) {
        const size_t next = NextCharacter(typed, at);
        const std::string character = typed.substr(at, next - at);
        at = next;
        // Counted anew for each character, since the text grows with each one accepted and a
        // listener may change it in between.
        const bool full = characterLimit > 0 && CodePointCount(text_, text_.size()) >=
                                                    static_cast<size_t>(characterLimit);
        // The checks above are on ASCII classes: any other character counts as a letter.
        const auto first = static_cast<unsigned char>(character[0]);
        // 0x80 stands for any multi-byte character: it passes the control test, is refused by the
        // number and phone types, and is accepted by the others.
        if (!full && Accepts(character.size() == 1 ? first : 0x80)) {
            std::string text = text_;
            text.insert(caret_, character);
            Change(std::move(text), caret_ + character.size());
        }
    }
}

void InputField::Backspace() {
    if (caret_ > 0) {
        // Removes the whole character, whatever its byte length, and its start becomes the caret.
        const size_t start = PreviousCharacter(text_, caret_);
        std::string text = text_;
        text.erase(start, caret_ - start);
        Change(std::move(text), start);
    }
}

void InputField::DeleteForward() {
    if (caret_ < text_.size()) {
        std::string text = text_;
        text.erase(caret_, NextCharacter(text_, caret_) - caret_);
        Change(std::move(text), caret_);
    }
}

// Moves by whole characters and leaves the text alone, so no listener is called.
void InputField::MoveCaret(Key key) {
    switch (key) {
        case Key::Left:
            caret_ = PreviousCharacter(text_, caret_);
            break;
        case Key::Right:
            caret_ = caret_ < text_.size() ? NextCharacter(text_, caret_) : caret_;
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = text_.size();
            break;
        default:
            break;
    }
}

void InputField::Update() {
    if (!focused_) {
        return;
    }
    const Input& input = GetScene().GetInput();
    // Within a frame the caret keys act first, then the deletions, then the typed text. Enter
    // comes last, so onEndEdit receives the text typed in the same frame.
    for (const Key key : {Key::Left, Key::Right, Key::Home, Key::End}) {
        if (input.GetKeyDown(key)) {
            MoveCaret(key);
        }
    }
    if (input.GetKeyDown(Key::Backspace)) {
        Backspace();
    }
    if (input.GetKeyDown(Key::Delete)) {
        DeleteForward();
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
    // A disabled field gives up its focus, and its end-edit listeners hear of it if it was being
    // edited.
    DeactivateInputField();
}

}  // namespace halden::engine
