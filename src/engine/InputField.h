// An editable text: a tap focuses it, and while it is focused each typed
// character goes in at the caret, Backspace and Delete remove the character
// before or after it, Left, Right, Home and End move it, and Enter ends a
// single-line edit. Every change of the text calls the value-changed
// listeners once, with the new text. The text shows in its text component,
// the placeholder while the text is empty; the renderer draws the caret of
// the focused field.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Listeners.h"
#include "engine/Vector2.h"

namespace halden::engine {

class Text;

class InputField : public Component {
  public:
    enum class LineType { SingleLine, MultiLine };
    // A phone number takes digits, "+" and spaces.
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        EmailAddress,
        Password,
        PhoneNumber
    };

    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    LineType lineType = LineType::SingleLine;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    // Sets the text (cut to the limit) and calls the listeners when it changed.
    void SetText(std::string text);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    bool IsFocused() const { return focused_; }
    // Takes the focus from any other field of the scene.
    void ActivateInputField();
    void DeactivateInputField();

    // Typed characters (UTF-8), one change per character.
    void Type(const std::string& typed);
    void Backspace();
    void DeleteForward();

    // The caret, in characters from the start of the text (a new text puts
    // it at the end).
    int CaretPosition() const;
    void SetCaretPosition(int characters);
    // Puts the caret at the character boundary nearest a screen point over
    // the text component (where a tap released).
    void PlaceCaretAt(Vector2 screen);

  protected:
    void Start() override { Refresh(); }
    void Update() override;
    void OnDisable() override;

  private:
    bool Accepts(char32_t character) const;
    void Change(std::string text, size_t caret);
    void Refresh();
    void MoveCaret(Key key);

    std::string text_;
    size_t caret_ = 0;  // a byte offset at the start of a character
    bool interactable_ = true;
    bool focused_ = false;
};

}  // namespace halden::engine
