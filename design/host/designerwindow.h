// The designer window: the palette, the designed form and the inspector.
#pragma once

class TDesignSession;

// Shows the designer window on the session's form and runs until it closes;
// returns the program's exit status.
int RunDesignerWindow(TDesignSession& Session);
