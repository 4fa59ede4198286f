#pragma once
// The tool bar's images, drawn rather than loaded so that they stay sharp at any scale: a sheet
// for New, a folder for Open, a disk for Save, a radio with an arrow towards the computer (Read)
// or towards the radio (Write), and the three language buttons as their script's characters.

#include <QIcon>

namespace rvnp4::ui {

enum class ToolIcon { New, Open, Save, Read, Write, Simplified, Traditional, English };

QIcon MakeToolIcon(ToolIcon which);

}  // namespace rvnp4::ui
