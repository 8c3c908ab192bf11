/*
 * Binds the About box's controls by name and, in its create handler, loads the picture from the
 * program resource called AboutPicture.
 */
#include "AboutFormUnit.h"

TAboutForm* AboutForm = nullptr;

TAboutForm::TAboutForm(TComponent* AOwner) : TForm(AOwner) {
    BindField("PicturePanel", PicturePanel);
    BindField("AboutImage", AboutImage);
    BindField("AboutLabel", AboutLabel);
    BindField("OKButton", OKButton);
    BindMethod("FormCreate", &TAboutForm::FormCreate);
}

void TAboutForm::FormCreate(TObject*) { AboutImage->GetPicture()->GetBitmap()->LoadFromResourceName("AboutPicture"); }
