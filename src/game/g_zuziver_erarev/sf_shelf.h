#pragma once
// The pieces of a Zuziver Erarev board. SfItem shows the picture of its kind in the tint it was
// made with; SfSlot holds a back item, a cover painted in the background colour that keeps
// touches from the back item, and a front item; SfShelf is three slots side by side that roll
// their back row forward once the whole front row is empty.
#include <array>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SfItem : public engine::Control {
 public:
  static constexpr float SIZE = 60;
  static constexpr int KIND_COUNT = 16;

  SfItem();

  int get_kind() const { return _kind; }
  // Outside 0 to 15 is logged and the kind stays.
  void set_kind(int kind);
  engine::Color get_tint() const { return _tint; }
  void set_tint(engine::Color tint);

  // The item leaves at the end of the frame and sends popped with its centre on screen.
  void pop();
  bool is_popping() const { return _popping; }
  engine::Vector2 get_global_center() const;

  // The picture of a kind (white shapes, tinted when drawn); null when the file is missing.
  static const engine::Ref<engine::Texture>& texture_of(int kind);

  engine::Signal<SfItem*, engine::Vector2> pressed_down;
  engine::Signal<engine::Vector2, engine::Color> popped;

  void _gui_input(engine::InputEvent& event) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  int _kind = 0;
  engine::Color _tint = engine::colors::kWhite;
  bool _popping = false;
};

class SfSlot : public engine::Control, public PaletteReceiver {
 public:
  static constexpr float WIDTH = SfItem::SIZE + 4;
  // The back item peeks out above the front one.
  static constexpr float BACK_RISE = 18;
  static constexpr float HEIGHT = SfItem::SIZE + BACK_RISE;

  SfSlot();
  ~SfSlot() override;

  SfItem* front_item() const { return _front; }
  SfItem* back_item() const { return _back; }
  // False when the place is taken; otherwise the item moves there from wherever it was.
  bool try_accept_front(SfItem* item);
  bool try_accept_back(SfItem* item);
  // Logs "Slot is empty" without a front item.
  void pop_front();
  // The front item (if any) is freed.
  void free_front();
  // The back item comes forward; `insert_item`, when given, goes to the back.
  void roll_forward(SfItem* insert_item = nullptr);
  // Where a front item rests, in the slot's coordinates.
  static engine::Vector2 front_position() { return {2, BACK_RISE}; }
  static engine::Vector2 back_position() { return {2, 0}; }
  // Puts a held item back where it rests.
  void return_front() const;

  // The front item left (moved, popped or freed), at the end of that frame.
  engine::Signal<> item_removed;

  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  // Called by the slot the item leaves.
  void _release(SfItem* item);
  bool _accept(SfItem* item, bool front);
  engine::Task<> _report_removed_async();

  SfItem* _front = nullptr;
  SfItem* _back = nullptr;
  engine::Control* _cover = nullptr;
  bool _removal_pending = false;
};

class SfShelf : public engine::Control, public PaletteReceiver {
 public:
  static constexpr int CAPACITY = 3;
  static constexpr float PAD = 6;
  static constexpr float WIDTH = CAPACITY * SfSlot::WIDTH + (CAPACITY + 1) * PAD;
  static constexpr float HEIGHT = SfSlot::HEIGHT + 2 * PAD;

  enum class AcceptOutcome { INVALID, ACCEPTED, POPPED };

  SfShelf();
  ~SfShelf() override;

  SfSlot* slot(int i) const { return (i >= 0 && i < CAPACITY) ? _slots[size_t(i)] : nullptr; }
  SfItem* get_front_item(int i) const;
  SfItem* get_back_item(int i) const;
  int front_item_count() const;
  void stock_front(SfItem* item, int i);
  void stock_back(SfItem* item, int i);
  bool is_rolling() const { return _roll_lock; }

  // Drops the item at a point on screen: into the first slot there whose front is free; a
  // frame later three fronts of one kind pop.
  engine::Task<AcceptOutcome> try_accept_item_async(SfItem* item, engine::Vector2 point);

  engine::Signal<SfShelf*> rolled;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _on_item_removed();
  engine::Task<> _roll_async();

  std::array<SfSlot*, CAPACITY> _slots{};
  bool _roll_lock = false;
  engine::Color _tint;
};

}  // namespace app
