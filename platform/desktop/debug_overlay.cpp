/*
 * Shows frame figures, time scale buttons, switches and the scene tree in a Dear ImGui window.
 * Init has to run before anything is drawn, and events go through HandleEvent so ImGui knows the
 * pointer before Draw builds the next frame. Draw reads a frame's figures and writes back through
 * the caller's switches and the engine's clock. Whether the tree section is open is kept for the
 * application to ask.
 */
#include "platform/desktop/debug_overlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <iterator>

#include "platform/backend/engine_backend.h"
#include "platform/time.h"

namespace desktop {

namespace {

// Draws a node and, while it is open, its fields and children by recursion. The grey text colour
// is popped before the children, so an active child of an inactive node is not dimmed.
void DrawNode(const OverlayNode& node) {
  if (!node.active)
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  const bool leaf = node.children.empty() && node.fields.empty() && node.moreChildren == 0;
  // The label alone is the ID, so a node stays open when " (inactive)" is added to its text. Texts
  // go through "%s" because a label may hold percent signs.
  const bool open = ImGui::TreeNodeEx(node.label.c_str(), leaf ? ImGuiTreeNodeFlags_Leaf : 0,
                                      "%s%s", node.label.c_str(), node.active ? "" : " (inactive)");
  if (!node.active) ImGui::PopStyleColor();
  // TreePop may be called only for an open node, hence the early return.
  if (!open) return;
  for (const std::string& field : node.fields) ImGui::BulletText("%s", field.c_str());
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    // The index keeps siblings with equal labels apart, which would otherwise share one open
    // state.
    ImGui::PushID(static_cast<int>(i));
    DrawNode(node.children[i]);
    ImGui::PopID();
  }
  if (node.moreChildren > 0) ImGui::TextDisabled("... %zu more", node.moreChildren);
  ImGui::TreePop();
}

}  // namespace

std::string PhysicsLine(const OverlayFrame& frame) {
  char line[160];
  SDL_snprintf(line, sizeof line, "physics: %zu bodies, %zu awake, %zu contacts, step %.2f ms",
               frame.bodies, frame.awakeBodies, frame.contacts, frame.physicsMs);
  return line;
}

DebugOverlay::~DebugOverlay() { Shutdown(); }

void DebugOverlay::Shutdown() {
  // Makes a second call harmless, as when the destructor follows an explicit Shutdown. The
  // backends go before the context they live in.
  if (!ready_) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  ready_ = false;
}

void DebugOverlay::Init(const Window& window) {
  IMGUI_CHECKVERSION();
  // The context must exist before the style, the IO settings and both backends are touched.
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.glContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
  ready_ = true;
}

bool DebugOverlay::HandleEvent(const SDL_Event& event) {
  // Comes before the ready and visible test, so F1 can bring a hidden overlay back. Repeats are
  // ignored, or holding the key would make it flicker.
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && !event.key.repeat) {
    visible_ = !visible_;
    return true;
  }
  if (!ready_ || !visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
  // Key events reach ImGui too but are not reported as taken, so the caller may still use them.
  const bool captured = pointer && io.WantCaptureMouse;
  if (captured) platform::EngineBackend::CapturePointerForOverlay();
  return captured;
}

void DebugOverlay::Draw(const OverlayFrame& frame, std::vector<OverlaySwitch>& switches) {
  // Updated while hidden as well, so the fps figure is settled when the overlay opens. Each frame
  // closes 5% of the gap: from 16.7, a 36.7 ms frame gives 17.7.
  averageMs_ += (frame.frameMs - averageMs_) * 0.05;
  if (!ready_ || !visible_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::Text("%.0f fps  frame %.2f ms", averageMs_ > 0.0 ? 1000.0 / averageMs_ : 0.0,
              frame.frameMs);
  ImGui::Text("logic %.2f ms (physics %.2f ms)  render %.2f ms", frame.logicMs, frame.physicsMs,
              frame.renderMs);
  ImGui::TextUnformatted(PhysicsLine(frame).c_str());
  ImGui::Text("draw calls %d  instances %zu", frame.drawCalls, frame.instances);
  ImGui::Separator();
  for (const auto& [name, value] : frame.lines) ImGui::Text("%s: %s", name.c_str(), value.c_str());
  ImGui::Separator();
  ImGui::Text("time scale x%.2g", static_cast<double>(platform::Time::timeScale()));
  const float scales[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f};
  for (std::size_t i = 0; i < std::size(scales); ++i) {
    char label[16];
    SDL_snprintf(label, sizeof label, "x%g", static_cast<double>(scales[i]));
    // Index 6 is x16, so the first row runs from x0.25 to x8 and the second from x16 to x64.
    if (i != 0 && i != 6) ImGui::SameLine();  // two rows: slower and faster
    if (ImGui::Button(label)) platform::Time::SetTimeScale(scales[i]);
  }
  if (!switches.empty()) ImGui::Separator();
  for (OverlaySwitch& s : switches) ImGui::Checkbox(s.label.c_str(), &s.value);
  // Recorded while drawing, so a tree requested on opening can appear in a later frame at the
  // earliest.
  treeOpen_ = ImGui::CollapsingHeader("Scene");
  if (treeOpen_) {
    ImGui::BeginChild("scene tree", ImVec2(440, 360), true);
    for (std::size_t i = 0; i < frame.tree.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      DrawNode(frame.tree[i]);
      ImGui::PopID();
    }
    ImGui::EndChild();
  }
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
