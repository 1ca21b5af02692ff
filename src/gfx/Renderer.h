#pragma once
// The room renderer: the room background, the composed frame and the play
// field.

namespace nibbet {

class frmMain;

class Renderer {
 public:
  explicit Renderer(frmMain& f) : f_(f) {}
  void RefreshRoom();
  void DrawRoom();

 private:
  [[maybe_unused]] frmMain& f_;
};

}  // namespace nibbet
