// Colour fills and blits, cut to the destination's clipper. The unstretched keyed
// copy is what every sprite of every frame goes through, so it works row by row,
// eight pixels at a time.
#include <cstdint>
#include <cstring>

#include "platform/ddraw.h"
#include "platform/ddraw_internal.h"

static int Rect_Inverted(const RECT& r)
{
    return r.right < r.left || r.bottom < r.top;
}

static int Rect_Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

static int Rect_Inside(const RECT& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height;
}

static RECT Rect_Cut(const RECT& a, const RECT& b)
{
    RECT r;
    r.left = a.left > b.left ? a.left : b.left;
    r.top = a.top > b.top ? a.top : b.top;
    r.right = a.right < b.right ? a.right : b.right;
    r.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    return r;
}

// Calls part(c) for every piece of the rectangle r that the surface lets through:
// r itself when there is no clipper (refused when it leaves the surface), else r cut
// to each clip rectangle and to the surface.
template <typename Part>
static int32_t For_Each_Piece(const DDSurface* surface, const RECT& r, Part part)
{
    RECT whole = {0, 0, surface->width, surface->height};
    if (!surface->clipper) {
        if (!Rect_Inside(r, surface->width, surface->height))
            return DDERR_INVALIDRECT;
        if (!Rect_Empty(r))
            part(r);
        return DD_OK;
    }
    RECT scratch;
    const RECT* list = nullptr;
    int count = DD_Clipper_Rects(surface, &list, &scratch);
    for (int i = 0; i < count; i++) {
        RECT c = Rect_Cut(Rect_Cut(list[i], r), whole);
        if (!Rect_Empty(c))
            part(c);
    }
    return DD_OK;
}

int32_t DD_Surface_Fill(DDSurface* surface, const RECT* rect, uint32_t colour)
{
    int32_t rc = DD_Surface_Check_Usable(surface);
    if (rc != DD_OK)
        return rc;
    RECT r = rect ? *rect : RECT{0, 0, surface->width, surface->height};
    if (Rect_Inverted(r))
        return DDERR_INVALIDRECT;
    const uint8_t index = (uint8_t)colour;
    rc = For_Each_Piece(surface, r, [&](const RECT& c) {
        uint8_t* row = surface->memory + (size_t)c.top * (size_t)surface->pitch + c.left;
        size_t n = (size_t)(c.right - c.left);
        for (int y = c.top; y < c.bottom; y++, row += surface->pitch)
            memset(row, index, n);
    });
    if (rc == DD_OK && surface->is_primary)
        DD_Note_Visible_Change();
    return rc;
}

// Copies the n source bytes that differ from key over the destination.
static inline void Row_Keyed(uint8_t* d, const uint8_t* s, int n, uint8_t key)
{
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t keys = ones * key;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        uint64_t sv, dv;
        memcpy(&sv, s + x, 8);
        uint64_t diff = sv ^ keys;
        // High bit of each byte set where the source byte is not the key.
        uint64_t high = (((diff & low7) + low7) | diff) & ~low7;
        if (!high)
            continue;  // all key: nothing to draw
        uint64_t keep_src = (high >> 7) * 0xFF;
        if (keep_src == ~0ull) {
            memcpy(d + x, &sv, 8);
            continue;
        }
        memcpy(&dv, d + x, 8);
        dv = (sv & keep_src) | (dv & ~keep_src);
        memcpy(d + x, &dv, 8);
    }
    for (; x < n; x++) {
        uint8_t p = s[x];
        if (p != key)
            d[x] = p;
    }
}

struct BlitJob {
    DDSurface* dest;
    RECT d;  // the whole destination rectangle, before clipping
    const DDSurface* src;
    RECT s;
    int keyed;
    uint8_t key;
};

// Nearest source pixel of destination column or row i of a span of dn, from sn.
static inline int Stretch_Index(int i, int dn, int sn)
{
    return (int)(((2 * (int64_t)i + 1) * sn) / (2 * (int64_t)dn));
}

static void Blit_Piece(const BlitJob& job, const RECT& c)
{
    const int dw = job.d.right - job.d.left, dh = job.d.bottom - job.d.top;
    const int sw = job.s.right - job.s.left, sh = job.s.bottom - job.s.top;
    const int32_t dpitch = job.dest->pitch, spitch = job.src->pitch;
    const int n = c.right - c.left;
    uint8_t* drow = job.dest->memory + (size_t)c.top * (size_t)dpitch + c.left;

    if (dw == sw && dh == sh) {
        const uint8_t* srow = job.src->memory +
            (size_t)(job.s.top + c.top - job.d.top) * (size_t)spitch + (job.s.left + c.left - job.d.left);
        for (int y = c.top; y < c.bottom; y++, drow += dpitch, srow += spitch) {
            if (job.keyed)
                Row_Keyed(drow, srow, n, job.key);
            else
                memmove(drow, srow, (size_t)n);
        }
        return;
    }

    for (int y = c.top; y < c.bottom; y++, drow += dpitch) {
        int sy = job.s.top + Stretch_Index(y - job.d.top, dh, sh);
        const uint8_t* srow = job.src->memory + (size_t)sy * (size_t)spitch + job.s.left;
        for (int x = 0; x < n; x++) {
            uint8_t p = srow[Stretch_Index(c.left + x - job.d.left, dw, sw)];
            if (!job.keyed || p != job.key)
                drow[x] = p;
        }
    }
}

int32_t DD_Surface_Blt(DDSurface* dest, const RECT* dest_rect, DDSurface* src, const RECT* src_rect, uint32_t flags)
{
    int32_t rc = DD_Surface_Check_Usable(dest);
    if (rc != DD_OK)
        return rc;
    if (!src)
        return DDERR_INVALIDPARAMS;
    rc = DD_Surface_Check_Usable(src);
    if (rc != DD_OK)
        return rc;

    BlitJob job;
    job.dest = dest;
    job.src = src;
    job.s = src_rect ? *src_rect : RECT{0, 0, src->width, src->height};
    job.d = dest_rect ? *dest_rect : RECT{0, 0, dest->width, dest->height};
    if (Rect_Empty(job.s) || !Rect_Inside(job.s, src->width, src->height) || Rect_Inverted(job.d))
        return DDERR_INVALIDRECT;
    job.keyed = 0;
    job.key = 0;
    if (flags & DDBLT_KEYSRC) {
        if (!src->has_key)
            return DDERR_NOCOLORKEY;
        // A key no 8-bit pixel can hold hides nothing.
        job.keyed = src->key <= 0xFF;
        job.key = (uint8_t)src->key;
    }
    rc = For_Each_Piece(dest, job.d, [&](const RECT& c) { Blit_Piece(job, c); });
    if (rc == DD_OK && dest->is_primary)
        DD_Note_Visible_Change();
    return rc;
}
