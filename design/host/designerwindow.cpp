#include "designerwindow.h"

#include "designsession.h"

int RunDesignerWindow(TDesignSession&) { return 0; }
