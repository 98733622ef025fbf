#pragma once
// A panel shown above the screen on a drawing layer of its own (so no clipping parent cuts it
// and it draws above the page), centred or at a point. A tap outside the panel closes it (and
// goes no further), as does the back key. Content goes into get_panel() (a panel container of
// theme kind "PopupPanel"); the popup layer itself can be a child of any node.
#include <memory>

#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/panel_container.h"

namespace engine {

class ColorRect;

class PopupPanel : public CanvasLayer {
 public:
  static constexpr int kDefaultLayer = 100;

  explicit PopupPanel(std::string name = {});
  ~PopupPanel() override;

  // The panel that holds the content.
  PanelContainer* get_panel() const { return _panel; }
  template <typename T>
  T* add_content(std::unique_ptr<T> content) {
    return _panel->add_child(std::move(content));
  }

  // Shows the panel centred on the screen, at least `min_size` large.
  void popup_centered(Vector2 min_size = {});
  // Shows the panel at `rect` (design units; its size grows to the content's minimum).
  void popup(const Rect2& rect);
  void popup_at(Vector2 position) { popup({position, {}}); }
  // Hides it (sends popup_hide).
  void hide();
  bool is_open() const { return is_visible(); }

  // On by default.
  void set_close_on_outside_tap(bool on) { _close_outside = on; }
  // The colour over the screen around the panel (transparent by default).
  void set_dim_color(Color c);

  void _input(InputEvent& event) override;

  Signal<> about_to_popup;
  Signal<> popup_hide;

 protected:
  // Before the panel shows (subclasses fill or size it).
  virtual void _about_to_popup() {}

 private:
  ColorRect* _catcher = nullptr;
  PanelContainer* _panel = nullptr;
  bool _close_outside = true;
};

}  // namespace engine
