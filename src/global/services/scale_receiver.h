#pragma once
// A control that adapts its layout to the window's content scale (1.0, 1.2 with zoom, or a
// landscape game page's factor). ScaleManager finds it with a cast when it joins the tree and
// hands it the scale one frame after it is ready and one frame after each resize.
namespace app {

class ScaleReceiver {
 public:
  virtual ~ScaleReceiver() = default;
  virtual void apply_scale(double scale) = 0;
};

}  // namespace app
