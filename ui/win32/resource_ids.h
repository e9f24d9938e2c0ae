#pragma once
// The program's resources; shared with rollcoater.rc, so plain macros.
#define IdApplicationIcon 1  // the icon of every program (packaging/windows/program.rc.in)
#define IdGapPicture 101
#define IdGapPicture2x 102
