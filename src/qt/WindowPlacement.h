#pragma once
// Where the game's top-level windows appear.

class QWidget;

namespace nibbet {

// Centres the window, frame included, on the free area of its screen.
void CentreOnScreen(QWidget& window);

}  // namespace nibbet
