#pragma once
// Setting the MouseBorders (the area the pointer is confined to) with a guide line.

enum BorderSide { border_left, border_right, border_top, border_bottom };

// Shows the four present borders dotted and a guide line through the pointer, which moves along
// the border's axis only; a left click moves the border there, any other button keeps it. F1
// shows help topic 82. The screen is left as it was. Returns 1 when the border changed; the
// caller puts crossed borders in order.
int set_mouse_border(BorderSide side);
