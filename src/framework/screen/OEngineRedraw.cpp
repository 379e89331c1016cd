// The two redraw modes of a screen: the full repaint, and the dirty-rectangle
// repaint that touches only what changed since the last tick.
#include "framework/screen/OClip.h"
#include "framework/screen/OEngine.h"
#include "framework/window/OWindow.h"

#include <algorithm>

namespace {

// Right and bottom edges are exclusive: 0..10 and 10..20 only touch and do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rect BoundingBox(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Where a layer of the sprite lands, integer parts taken toward zero. The
// change detection records layer 0 at this same place: recording
// int(x) + offset instead would differ by a pixel for fractional positions
// with an offset, and leave a stale column of the old picture on screen.
int LayerLeft(const OClip& clip, const OBitmap& layer) {
    // The offset is added before the cut: x -2.5 with offset 3 gives int(0.5) = 0, where int(-2.5)
    // + 3 would give 1.
    return static_cast<int>(clip.x + layer.offsetX);
}
int LayerTop(const OClip& clip, const OBitmap& layer) {
    return static_cast<int>(clip.y + layer.offsetY);
}

void DrawLayers(OBitmap& target, const OClip& clip) {
    for (const OBitmap* layer : clip.layers) {
        if (layer)
            target.Blit(layer, LayerLeft(clip, *layer), LayerTop(clip, *layer), nullptr);
    }
}

} // namespace

// The entries 0..10 and 20..30 with a new 5..25 become one 0..30. Kept entries are shifted down in
// place over absorbed ones. An entry passed before the rectangle grew may overlap the result; that
// area is just painted twice.
void OEngine::MergeRect(std::vector<Rect>& dirty, Rect rect) {
    auto kept = dirty.begin();
    for (auto entry = dirty.begin(); entry != dirty.end(); ++entry) {
        if (Overlaps(*entry, rect))
            rect = BoundingBox(rect, *entry);
        else
            *kept++ = *entry;
    }
    dirty.erase(kept, dirty.end());
    if (!IsEmpty(rect))
        dirty.push_back(rect);
}

void OEngine::Present(const Rect* area) {
    if (present && window)
        window->BlitBitmap(backBuffer.get(), x, y, area);
}

void OEngine::DrawAll(int) {
    if (!backBuffer)
        return;
    backBuffer->fillColor = backgroundColor;
    backBuffer->Fill(nullptr);
    for (OClip* clip : clips) {
        const OBitmap* shown = clip->layers.empty() ? nullptr : clip->layers[0];
        // Without a layer 0 image the sprite is not drawn, even if it has further layers, and its
        // record stays as it was.
        if (!shown)
            continue;
        DrawnRecord& record = clip->drawnRecord;
        record.lastX = record.nextX = LayerLeft(*clip, *shown);
        record.lastY = record.nextY = LayerTop(*clip, *shown);
        record.lastWidth = record.nextWidth = shown->Width();
        record.lastHeight = record.nextHeight = shown->Height();
        // The whole picture now shows the sprite as it is, so the record is
        // complete: a sprite painted here that changes before the next dirty
        // redraw must have its old rectangle painted over.
        record.wasVisible = clip->visible;
        record.lastFrameKey = clip->FrameKey();
        if (clip->visible)
            DrawLayers(*backBuffer, *clip);
    }
    // Anything invalidated meanwhile has just been painted over.
    dirtyRects.clear();
    Present(nullptr);
}

// Compares the sprite with its record and adds the old and the new place. A visible sprite 10
// pixels wide that moved from 0 to 4 adds 0..10, then 4..14, which merge into 0..14.
void OEngine::TrackClip(OClip* clip, std::vector<Rect>& dirty) {
    const OBitmap* shown = clip->layers.empty() ? nullptr : clip->layers[0];
    if (!shown)
        return;
    const int key = clip->FrameKey();
    DrawnRecord& record = clip->drawnRecord;
    record.nextX = LayerLeft(*clip, *shown);
    record.nextY = LayerTop(*clip, *shown);
    record.nextWidth = shown->Width();
    record.nextHeight = shown->Height();
    const bool changed = record.lastX != record.nextX || record.lastY != record.nextY ||
                         record.lastWidth != record.nextWidth ||
                         record.lastHeight != record.nextHeight || record.lastFrameKey != key ||
                         record.wasVisible != clip->visible;
    if (changed) {
        if (record.wasVisible)
            MergeRect(dirty, {record.lastX, record.lastY, record.lastX + record.lastWidth,
                              record.lastY + record.lastHeight});
        MergeRect(dirty, {record.nextX, record.nextY, record.nextX + record.nextWidth,
                          record.nextY + record.nextHeight});
    }
    // From here the change is known only to the dirty list, so the list must be painted before it
    // is cleared.
    record.lastX = record.nextX;
    record.lastY = record.nextY;
    record.lastWidth = record.nextWidth;
    record.lastHeight = record.nextHeight;
    record.wasVisible = clip->visible;
    record.lastFrameKey = key;
}

// Relies on TrackClip or DrawAll having set the next position. For an image at 20..60 and a dirty
// span 50..80, with a sprite width of 40, the part is 50..60 and the source 30..40.
void OEngine::DrawClipInside(OClip& clip, const Rect& dirty) {
    const DrawnRecord& record = clip.drawnRecord;
    const Rect box{record.nextX, record.nextY, record.nextX + clip.width,
                   record.nextY + clip.height};
    if (!Overlaps(box, dirty))
        return;
    const OBitmap* shown = clip.layers.empty() ? nullptr : clip.layers[0];
    if (!shown)
        return;
    const int left = LayerLeft(clip, *shown);
    const int top = LayerTop(clip, *shown);
    const Rect drawn{left, top, left + shown->Width(), top + shown->Height()};
    const Rect inside = Intersection(box, dirty);
    if (!Overlaps(drawn, inside))
        return;
    // The clipping below knows layer 0 only; with more layers, each at its own offset, all are
    // drawn whole.
    if (clip.layers.size() > 1) {
        DrawLayers(*backBuffer, clip);
        return;
    }
    const Rect part = Intersection(drawn, inside);
    const Rect source{part.left - left, part.top - top, part.right - left, part.bottom - top};
    backBuffer->Blit(shown, left, top, &source);
}

void OEngine::RedrawDirty() {
    if (!backBuffer)
        return;
    // All sprites are tracked before any painting, since a later one can still enlarge a
    // rectangle. The list may already hold places left by removed sprites.
    for (OClip* clip : clips)
        TrackClip(clip, dirtyRects);
    for (const Rect& dirty : dirtyRects) {
        backBuffer->fillColor = backgroundColor;
        backBuffer->Fill(&dirty);
        // Unchanged sprites are painted again too, because the fill wiped them here.
        for (OClip* clip : clips) {
            if (clip->visible)
                DrawClipInside(*clip, dirty);
        }
    }
    // Presented only after all painting, as rectangles can overlap and multi-layer sprites can
    // paint beyond the current one.
    for (const Rect& dirty : dirtyRects)
        Present(&dirty);
    dirtyRects.clear();
}

// Covers both the last recorded and the current place: lastX 10, x 14 and width 20 give 10..34.
// Added unmerged; a later MergeRect may fold it into another rectangle.
void OEngine::InvalidateClip(OClip* clip) {
    const DrawnRecord& record = clip->drawnRecord;
    const int ix = static_cast<int>(clip->x);
    const int iy = static_cast<int>(clip->y);
    dirtyRects.push_back({std::min(record.lastX, ix), std::min(record.lastY, iy),
                          std::max(record.lastX, ix) + clip->width,
                          std::max(record.lastY, iy) + clip->height});
}

void OEngine::RedrawBelow() {
    if (!below)
        return;
    // Goes down to the bottom first, so each upper screen paints over those beneath; this screen
    // itself is not drawn.
    below->RedrawBelow();
    below->DrawAll(0);
}
