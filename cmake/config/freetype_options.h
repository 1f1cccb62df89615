/* FreeType's options: TrueType outlines, read from memory. */
#pragma once

#define FT_CONFIG_OPTION_DISABLE_STREAM_SUPPORT
#define FT_CONFIG_OPTION_INLINE_MULFIX
#define FT_RENDER_POOL_SIZE 16384L
#define FT_MAX_MODULES 4

#define TT_CONFIG_CMAP_FORMAT_4
#define TT_CONFIG_CMAP_FORMAT_12
#define TT_CONFIG_OPTION_SFNT_NAMES

/* Sizes in a header that the base layer shares with modules that are not built. */
#define T1_MAX_CHARSTRINGS_OPERANDS 48
#define T1_MAX_SUBRS_CALLS 16
