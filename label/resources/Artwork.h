#pragma once
// Pictures of the label program, drawn with QPainter so that nothing is
// taken from elsewhere: the 16 x 15 toolbar images and the product picture
// of the splash and about boxes.

#include <QIcon>
#include <QPixmap>

namespace label {

// The toolbar image of a command; a null icon for commands without one.
QIcon toolbarIcon(int commandId);

// The product picture: a price label with the program's name.
QPixmap productPicture();

}  // namespace label
