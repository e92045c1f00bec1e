#include "window/client_area.h"

#include "platform/user/headless.h"
#include "platform/user/user.h"

bool FitClientArea(HWND hwnd, int width, int height) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        RECT client, outer;
        GetClientRect(hwnd, &client);
        if (client.right == width && client.bottom == height)
            return true;
        GetWindowRect(hwnd, &outer);
        MoveWindow(hwnd, outer.left, outer.top, outer.right - outer.left + width - client.right,
                   outer.bottom - outer.top + height - client.bottom, TRUE);
        DispatchPendingMessages();
    }
    RECT client;
    GetClientRect(hwnd, &client);
    return client.right == width && client.bottom == height;
}
