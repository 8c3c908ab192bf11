// The About box: a picture and a few words on what the demo shows.
#pragma once

#include "stdctrls/extctrls.h"
#include "stdctrls/images.h"
#include "stdctrls/stdctrls.h"
#include "windows/forms.h"

class TAboutForm : public TForm {
    QX_CLASS(TAboutForm)
public:
    explicit TAboutForm(TComponent* AOwner);

    TPanel* PicturePanel = nullptr;
    TImage* AboutImage = nullptr;
    TLabel* AboutLabel = nullptr;
    TButton* OKButton = nullptr;

    void FormCreate(TObject* Sender);
};

extern TAboutForm* AboutForm;
