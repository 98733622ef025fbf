/*
 * Moves items between slots by changing their parent, and turns an emptied front row into a roll.
 * When a front item leaves, its slot waits a frame and sends item_removed; if the shelf then has
 * no front item, it waits another frame, brings the back items forward and sends rolled. A drop
 * enters through try_accept_item_async, which places the item and pops the front row when its
 * three kinds match. Within a slot the child order is back item, cover, front item, and both
 * drawing and touches depend on it.
 */
#include "game/g_zuziver_erarev/sf_shelf.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Color;
using engine::Vector2;

// --- SfItem --------------------------------------------------------------------------------------

SfItem::SfItem() : Control("SfItem") {
  set_size({SIZE, SIZE});
  set_pivot_offset({SIZE / 2, SIZE / 2});
  set_mouse_filter(kMouseFilterStop);
}

const engine::Ref<engine::Texture>& SfItem::texture_of(int kind) {
  // All pictures load on the first call and are then shared by every item.
  static std::array<engine::Ref<engine::Texture>, KIND_COUNT> textures = [] {
    std::array<engine::Ref<engine::Texture>, KIND_COUNT> t;
    for (int k = 0; k < KIND_COUNT; ++k) {
      t[size_t(k)] = engine::Texture::load_svg(
          engine::globalize_path("res://game/g_zuziver_erarev/K" + std::to_string(k) + ".svg"),
          int(SIZE), int(SIZE));
    }
    return t;
  }();
  // The function returns a reference, so an unknown kind needs an empty texture that outlives the
  // call.
  static const engine::Ref<engine::Texture> none;
  return (kind >= 0 && kind < KIND_COUNT) ? textures[size_t(kind)] : none;
}

void SfItem::set_kind(int kind) {
  if (kind < 0 || kind >= KIND_COUNT) {
    engine::log_error("Invalid kind: %d", kind);
    return;
  }
  _kind = kind;
  queue_redraw();
}

void SfItem::set_tint(Color tint) {
  _tint = tint;
  queue_redraw();
}

Vector2 SfItem::get_global_center() const {
  return get_global_position() + Vector2(SIZE / 2, SIZE / 2);
}

void SfItem::pop() {
  // The item exists until its queued free runs, so a second call in that time must not send popped
  // again.
  if (_popping) return;
  _popping = true;
  set_mouse_filter(kMouseFilterIgnore);
  popped.emit(get_global_center(), _tint);
  hide();
  queue_free();
}

void SfItem::_gui_input(engine::InputEvent& event) {
  auto* touch = event.as<engine::InputEventScreenTouch>();
  // Only the press of the first finger picks an item up; releases and other fingers pass on
  // unaccepted.
  if (!touch || touch->index != 0 || !touch->pressed) return;
  pressed_down.emit(this, touch->position);
  accept_event();
}

void SfItem::_draw(engine::Canvas& canvas) {
  if (const auto& t = texture_of(_kind))
    canvas.draw_texture_rect(t.get(), engine::Rect2(0, 0, SIZE, SIZE), false, _tint);
  else
    canvas.draw_circle({SIZE / 2, SIZE / 2}, SIZE / 2 - 4, _tint);
}

// --- SfSlot --------------------------------------------------------------------------------------

namespace {

// The layer between the back and the front: takes the touches meant for the back item.
class SfSlotCover : public engine::Control {
 public:
  SfSlotCover() : Control("Cover") { set_mouse_filter(kMouseFilterStop); }
  Color color = Color(0.09f, 0.09f, 0.09f, 0.7f);
  void _draw(engine::Canvas& canvas) override {
    canvas.draw_rect(engine::Rect2(Vector2(), get_size()), color);
  }
};

}  // namespace

SfSlot::SfSlot() : Control("SfSlot") {
  set_size({WIDTH, HEIGHT});
  set_mouse_filter(kMouseFilterIgnore);
  auto* cover = add_new_child<SfSlotCover>();
  cover->set_position({0, 0});
  cover->set_size({WIDTH, HEIGHT});
  _cover = cover;
}

SfSlot::~SfSlot() {
  cancel_tasks();
}

void SfSlot::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  auto* cover = static_cast<SfSlotCover*>(_cover);
  // The palette's own alpha is replaced, so the back item still shows through the cover.
  Color c = palette->background_color;
  c.a = 0.7f;
  cover->color = c;
  cover->queue_redraw();
}

// Clears only the slot's pointer. The item stays a child until the caller moves or frees it.
void SfSlot::_release(SfItem* item) {
  if (item == _front) {
    _front = nullptr;
    // Several departures before the report runs are merged into one item_removed.
    if (!_removal_pending) {
      _removal_pending = true;
      _report_removed_async().detach();
    }
  } else if (item == _back) {
    _back = nullptr;
  }
}

engine::Task<> SfSlot::_report_removed_async() {
  // The wait lets a move finish before the shelf counts its fronts. When a shelf's only front item
  // goes from slot 0 to slot 1, the count is back at 1 by the time of the report, and no roll
  // starts.
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  _removal_pending = false;
  item_removed.emit();
}

bool SfSlot::_accept(SfItem* item, bool front) {
  // Tested before anything is released, so a refused item stays with its old slot. A front item
  // dropped on its own slot is refused too, since it still fills the place.
  if (!item || (front ? _front : _back)) return false;
  if (auto* from = dynamic_cast<SfSlot*>(item->get_parent())) {
    from->_release(item);
    // Within one slot the item is already a child and only its order and position change below.
    if (from != this) add_child(from->remove_child(item));
  } else if (engine::Node* parent = item->get_parent()) {
    add_child(parent->remove_child(item));
  } else {
    // An item without a parent is refused, so a new one must be added to some node before it is
    // stocked.
    return false;
  }
  if (front) {
    _front = item;
    // The last child lies above the cover, which keeps the front item visible and open to touch.
    move_child(item, get_child_count() - 1);
    item->set_position(front_position());
    item->set_mouse_filter(kMouseFilterStop);
  } else {
    _back = item;
    move_child(item, 0);  // below the cover
    item->set_position(back_position());
    item->set_mouse_filter(kMouseFilterIgnore);
  }
  return true;
}

bool SfSlot::try_accept_front(SfItem* item) {
  return _accept(item, true);
}

bool SfSlot::try_accept_back(SfItem* item) {
  return _accept(item, false);
}

void SfSlot::return_front() const {
  if (_front) _front->set_position(front_position());
}

void SfSlot::pop_front() {
  if (!_front) {
    engine::log_error("Slot is empty");
    return;
  }
  SfItem* item = _front;
  // Released first, so the place is free at once even though the item remains a child until the
  // end of the frame.
  _release(item);
  item->pop();
}

void SfSlot::free_front() {
  if (!_front) return;
  SfItem* item = _front;
  _release(item);
  item->hide();
  item->queue_free();
}

// The back item moves without _release, so a roll sends no item_removed. If the front is taken,
// the back item stays, and an insert_item is then refused by the filled back place.
void SfSlot::roll_forward(SfItem* insert_item) {
  if (_back && !_front) {
    SfItem* item = _back;
    _back = nullptr;
    _front = item;
    move_child(item, get_child_count() - 1);
    item->set_position(front_position());
    item->set_mouse_filter(kMouseFilterStop);
  }
  if (insert_item) try_accept_back(insert_item);
}

// --- SfShelf -------------------------------------------------------------------------------------

SfShelf::SfShelf() : Control("SfShelf") {
  set_size({WIDTH, HEIGHT});
  set_mouse_filter(kMouseFilterIgnore);
  _tint = Palette::modulate_against(Palette().background_color, 0.1f);
  for (int i = 0; i < CAPACITY; ++i) {
    auto* s = add_new_child<SfSlot>();
    std::string name = "Slot";
    name += std::to_string(i);
    s->set_name(name);  // a stable path for scenarios
    // Slot 1 starts at 6 + 1 * (64 + 6) = 76, and the three slots with four pads fill the shelf's
    // width of 216.
    s->set_position({PAD + float(i) * (SfSlot::WIDTH + PAD), PAD});
    s->item_removed.connect(this, [this] { _on_item_removed(); });
    _slots[size_t(i)] = s;
  }
}

SfShelf::~SfShelf() {
  cancel_tasks();
}

SfItem* SfShelf::get_front_item(int i) const {
  SfSlot* s = slot(i);
  return s ? s->front_item() : nullptr;
}

SfItem* SfShelf::get_back_item(int i) const {
  SfSlot* s = slot(i);
  return s ? s->back_item() : nullptr;
}

int SfShelf::front_item_count() const {
  int n = 0;
  for (SfSlot* s : _slots) n += s->front_item() ? 1 : 0;
  return n;
}

void SfShelf::stock_front(SfItem* item, int i) {
  if (SfSlot* s = slot(i); s && item) s->try_accept_front(item);
}

void SfShelf::stock_back(SfItem* item, int i) {
  if (SfSlot* s = slot(i); s && item) s->try_accept_back(item);
}

engine::Task<SfShelf::AcceptOutcome> SfShelf::try_accept_item_async(SfItem* item, Vector2 point) {
  SfSlot* target = nullptr;
  for (SfSlot* s : _slots) {
    if (s->get_global_rect().has_point(point)) {
      target = s;
      break;
    }
  }
  // Only the first slot under the point is tried. INVALID leaves the item's parent and position as
  // they were, so putting it back is up to the caller.
  if (!target || !target->try_accept_front(item)) co_return AcceptOutcome::INVALID;
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  // Fronts are read after the wait, as they may have changed during it. An empty slot 0 already
  // rules out a triple.
  SfItem* first = _slots[0]->front_item();
  if (!first) co_return AcceptOutcome::ACCEPTED;
  for (SfSlot* s : _slots) {
    SfItem* f = s->front_item();
    if (!f || f->get_kind() != first->get_kind()) co_return AcceptOutcome::ACCEPTED;
  }
  for (SfSlot* s : _slots) s->pop_front();
  co_return AcceptOutcome::POPPED;
}

void SfShelf::_on_item_removed() {
  // A popped triple sends one report from each slot. The first starts the roll, and the lock keeps
  // the others from starting it again.
  if (_roll_lock || front_item_count() > 0) return;
  _roll_async().detach();
}

engine::Task<> SfShelf::_roll_async() {
  _roll_lock = true;
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  // A slot with an empty back stays empty here, as this roll brings no new items.
  for (SfSlot* s : _slots) s->roll_forward();
  // Unlocked before the signal, so listeners to rolled find is_rolling() false and can restock the
  // shelf.
  _roll_lock = false;
  rolled.emit(this);
}

void SfShelf::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _tint = Palette::modulate_against(palette->background_color, 0.1f);
  queue_redraw();
}

void SfShelf::_draw(engine::Canvas& canvas) {
  canvas.draw_rect(engine::Rect2(Vector2(), get_size()), _tint);
}

}  // namespace app
