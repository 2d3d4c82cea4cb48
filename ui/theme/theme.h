#pragma once

// The theme in one include: colours, texts, tokens, style sheets, fonts, digits and apply_theme.

#include "ui/theme/apply.h"
#include "ui/theme/color_math.h"
#include "ui/theme/colors.h"
#include "ui/theme/digits.h"
#include "ui/theme/fonts.h"
#include "ui/theme/style_sheets.h"
#include "ui/theme/texts.h"
#include "ui/theme/tokens.h"
