// Sizing of a text by the text-size rule.
#include "shell/ChangeFontSize.h"

#include "engine/MissingReferenceError.h"

namespace halden {

void ChangeFontSize::Start() {
    UpdateFontSize();
}

void ChangeFontSize::UpdateFontSize() {
    if (!appSavedData || !appImageAndColors) {
        throw engine::MissingReferenceError("ChangeFontSize of " + Name() +
                                            " has no AppSavedData or AppImageAndColors");
    }
    // The row is chosen by textType, falling back to the first row, and the user's level then
    // picks the size within it.
    const int size = appImageAndColors->Get_FontSize(textType).SizeAt(appSavedData->FontSize());
    // Either target may be null; when both are set they get the same size.
    if (textToUpdate) {
        textToUpdate->SetFontSize(size);
    }
    if (textTMP) {
        textTMP->SetFontSize(size);
    }
}

}  // namespace halden
