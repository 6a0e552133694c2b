// Without the game there is no bridge peer to give the window to.

void attachBridgeWindow(void*) {}
