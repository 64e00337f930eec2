#pragma once
// The resource numbers of the skin in the Windows programs. Plain macros: the
// resource compiler reads this file too.
#define SKIN_ZIP_RESOURCE 138
#define APP_ICON_RESOURCE 107
