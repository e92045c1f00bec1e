// Seams for tests of the help viewer: finding a viewer and reading what it shows.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

// The viewer window that `owner` opened, or null.
HWND FindHelpViewerForTesting(HWND owner);

struct HelpViewerSnapshot {
    std::string topicId;         // "" on the keyword page
    std::string title;           // the topic's title
    int focus = -1;              // the focused link (0..links-1), a button (links + 0..2), or -1
    int links = 0;               // links on the topic
    bool canGoBack = false;      // the Back button is enabled
    int scroll = 0;              // pixels scrolled down
    int maxScroll = 0;           // the most it can scroll
    std::vector<RECT> linkRects; // the first piece of each link, in client pixels as shown
    RECT backButton, indexButton, keywordsButton;
};
HelpViewerSnapshot HelpViewerStateForTesting(HWND viewer);
