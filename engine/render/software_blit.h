#pragma once
// Blended copies straight into a software frame's pixels. For pictures whose rows are mostly
// one run of opaque pixels (boxes, composed faces): SDL's own blended copy works pixel by pixel
// even where the picture is opaque; here the opaque run of each row is a plain copy and only
// its rims are blended. For tinted copies (text): SDL's tinted blend goes through its slowest
// copy. Both put the same pixels there as SDL (checked against SDL once a process: where its
// blend differs, nothing is copied here).
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/image.h"

namespace engine {

// Where one row of a picture has pixels to copy: [begin, end) holds every pixel not wholly
// transparent, and [opaque_begin, opaque_end) within it a run copied without blending (empty
// when opaque_end <= opaque_begin).
struct RowSpan {
  int32_t begin = 0, opaque_begin = 0, opaque_end = 0, end = 0;
};

// The spans of each row of `image`; the pixels of `opaque` count as opaque.
void find_row_spans(const Image& image, const SDL_Rect& opaque, std::vector<RowSpan>& out);

// Converts RGBA8 rows (bytes in that order) to ARGB8888 pixels of a little-endian machine, as
// SDL_ConvertPixels does, at a fraction of its cost.
void rgba_to_argb(const uint8_t* rgba, int pitch, int width, int height, uint8_t* argb,
                  int argb_pitch);

// Copies `n` pixels: for rows as short as a card's, a plain loop costs less than memcpy's call.
void copy_pixels(const uint32_t* from, uint32_t* to, int n);

// Whether a blend done here matches SDL's blended copy into an ARGB8888 surface on this
// machine (found once, by asking SDL).
bool software_blend_matches_sdl();

// Copies `src` (of a picture given by its ARGB8888 pixels, row after row, and the spans of its
// rows, one per row) to the same-sized `dst` of `surface` (ARGB8888), blended as
// SDL_BLENDMODE_BLEND, within `clip` (already inside the surface). False, nothing drawn, when
// the surface is of another format, the pixels do not fill the rows or the blend would not match
// SDL's.
bool blend_copy_to_surface(SDL_Surface* surface, std::span<const uint32_t> argb,
                           std::span<const RowSpan> rows, const SDL_Rect& src, const SDL_Rect& dst,
                           const SDL_Rect& clip);

// The same for a copy tinted by `tint` (colour and alpha; not all 255) on the way, as SDL's
// blended copy of a texture with that colour and alpha modulation.
bool tinted_copy_to_surface(SDL_Surface* surface, const Image& image, const SDL_Rect& src,
                            const SDL_Rect& dst, const SDL_Rect& clip, SDL_Color tint);

}  // namespace engine
