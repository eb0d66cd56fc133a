/*
 * Turns immediate-mode layout calls into Dear ImGui widgets, or into a trace and queued clicks
 * when nothing is drawn. A pass runs from BeginPass to EndPass, and items such as Button and Label
 * sit between BeforeItem and AfterItem, which keep rows on one line and add up their widths. Begin
 * and End push and pop open groups on stack_, and End stores the totals in measures_ for
 * FlexibleSpace to read one pass later. Nothing reaches ImGui until StartDrawing has succeeded.
 */
#include "platform/ui/DebugGui.h"

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/InputState.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>

namespace rk::ui {

DebugGui::DebugGui() = default;

DebugGui::~DebugGui() {
    // No context exists unless StartDrawing succeeded. It is made current first because the
    // backend shuts down whichever context is current.
    if (imgui_) {
        ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
        // The backend frees GL objects: only while a context is current (it may be gone already).
        if (SDL_GL_GetCurrentContext()) ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
    }
}

bool DebugGui::StartDrawing() {
    if (imgui_) return true;
    IMGUI_CHECKVERSION();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        Log::Error("debug overlay: the OpenGL backend of Dear ImGui did not start; the overlay is not drawn");
        // The failed context goes and the previous one becomes current again, so other users of
        // ImGui are undisturbed. imgui_ stays false, so a later call tries again.
        ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
        context_ = nullptr;
        ImGui::SetCurrentContext(previous);
        return false;
    }
    imgui_ = true;
    return true;
}

void DebugGui::PressNext(std::string label) { presses_.push_back(std::move(label)); }

void DebugGui::Record(std::string_view what, std::string_view detail) {
    if (!tracing_) return;
    std::string line(what);
    if (!detail.empty()) {
        line += ' ';
        line += detail;
    }
    trace_.push_back(std::move(line));
}

void DebugGui::BeginPass(Vec2 screen, float realDeltaTime, const InputState* input) {
    screen_ = screen;
    stack_.clear();
    // Numbering restarts so that a group opened in the same position as last pass finds its own
    // old measure.
    groups_ = 0;
    inPass_ = true;
    if (tracing_) trace_.clear();
    if (!imgui_) return;
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    // ImGui needs a positive time step, so a zero or negative one is replaced.
    io.DeltaTime = realDeltaTime > 0 ? realDeltaTime : 1.0f / 60.0f;
    if (input) {
        io.MousePos = ImVec2(input->pointer.x, input->pointer.y);
        io.MouseDown[0] = input->held[static_cast<size_t>(KeyCode::Mouse0)];
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("Debug overlay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
}

// Open groups are closed first because ImGui wants every BeginGroup matched before its window
// ends. The pointer test is stored, so it can be read between passes.
void DebugGui::EndPass() {
    while (!stack_.empty()) End();
    inPass_ = false;
    if (!imgui_) return;
    wantsPointer_ = ImGui::IsAnyItemHovered() || ImGui::IsAnyItemActive();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ImGui starts a new line for each item unless SameLine comes before it, so a row asks for that
// ahead of every item but its first.
void DebugGui::BeforeItem() {
    if (stack_.empty()) return;
    Frame& f = stack_.back();
    if (f.horizontal && !f.first && imgui_) ImGui::SameLine();
    f.first = false;
}

void DebugGui::AfterItem() {
    if (stack_.empty() || !imgui_) return;
    Frame& f = stack_.back();
    // Adds the item and the gap after it: a 90 pixel button with 8 pixel spacing adds 98.
    if (f.horizontal) f.fixed += ImGui::GetItemRectSize().x + ImGui::GetStyle().ItemSpacing.x;
}

// An explicit width wins, then that of the nearest sized column. A row ends the search: a button
// in a row inside a 200 pixel column gets 0, which ImGui takes as fit to content, while one in an
// unsized column there gets 200.
float DebugGui::ItemWidth(float width) const {
    if (width > 0) return width;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        if (it->horizontal) return 0;
        if (it->width > 0) return it->width;
    }
    return 0;
}

// A group is itself an item of its parent, so BeforeItem must run while the parent is still on top
// of the stack.
void DebugGui::Begin(bool horizontal, float width) {
    BeforeItem();
    const int ordinal = groups_++;
    if (static_cast<int>(measures_.size()) <= ordinal) measures_.resize(ordinal + 1);
    stack_.push_back({horizontal, true, width, ordinal, 0, 0});
    if (imgui_) {
        ImGui::BeginGroup();
        if (!horizontal && width > 0) ImGui::PushItemWidth(width);
    }
}

// Popping before AfterItem lets the closed group's width count towards its parent row. The old
// measure is replaced only here, after the flexible spaces inside have used it.
void DebugGui::End() {
    if (stack_.empty()) return;
    const Frame f = stack_.back();
    stack_.pop_back();
    measures_[f.ordinal] = {f.fixed, f.flexible};
    if (imgui_) {
        if (!f.horizontal && f.width > 0) {
            ImGui::PopItemWidth();
            // A column of fixed width takes that width even when its items are narrower.
            ImGui::Dummy(ImVec2(f.width, 0));
        }
        ImGui::EndGroup();
    }
    AfterItem();
}

void DebugGui::BeginHorizontal(float width) {
    Record("BeginHorizontal", width > 0 ? std::to_string(static_cast<int>(width)) : "");
    Begin(true, width);
}

void DebugGui::EndHorizontal() {
    Record("EndHorizontal", "");
    End();
}

void DebugGui::BeginVertical(float width) {
    Record("BeginVertical", width > 0 ? std::to_string(static_cast<int>(width)) : "");
    Begin(false, width);
}

void DebugGui::EndVertical() {
    Record("EndVertical", "");
    End();
}

void DebugGui::FlexibleSpace() {
    Record("FlexibleSpace", "");
    if (stack_.empty()) return;
    Frame& f = stack_.back();
    ++f.flexible;
    if (!f.horizontal || !imgui_) return;
    const Measure& last = measures_[f.ordinal];
    const float total = f.width > 0 ? f.width : screen_.x;
    // An 800 pixel row with 500 fixed and two flexible spaces gives each 150. An overfull row
    // gives 0, as does a first pass with no measure yet.
    const float share = last.flexible > 0 ? std::max(0.0f, (total - last.fixed) / static_cast<float>(last.flexible)) : 0;
    // AfterItem is left out so that the filler is not measured as fixed width, which would shrink
    // the share in the next pass.
    BeforeItem();
    ImGui::Dummy(ImVec2(share, 1));
}

void DebugGui::Space(float pixels) {
    Record("Space", std::to_string(static_cast<int>(pixels)));
    BeforeItem();
    if (imgui_) {
        const bool horizontal = !stack_.empty() && stack_.back().horizontal;
        ImGui::Dummy(horizontal ? ImVec2(pixels, 1) : ImVec2(1, pixels));
    }
    AfterItem();
}

bool DebugGui::Button(std::string_view label, float width) {
    Record("Button", label);
    bool clicked = false;
    BeforeItem();
    if (imgui_) {
        // A string_view need not end in a null, which ImGui requires, so up to 127 bytes are
        // copied.
        char id[128];
        const size_t n = std::min(label.size(), sizeof id - 1);
        std::copy_n(label.data(), n, id);
        id[n] = '\0';
        clicked = ImGui::Button(id, ImVec2(ItemWidth(width), 0));
    }
    AfterItem();
    // A queued press waits across passes for a button with its label, and one call uses up one
    // press, so queuing a label twice gives two clicks.
    if (auto it = std::find(presses_.begin(), presses_.end(), label); it != presses_.end()) {
        presses_.erase(it);
        clicked = true;
    }
    return clicked;
}

void DebugGui::Label(std::string_view text) {
    Record("Label", text);
    BeforeItem();
    if (imgui_) ImGui::TextUnformatted(text.data(), text.data() + text.size());
    AfterItem();
}

void DebugGui::Graph(const float* values, int count, float min, float max, Vec2 size) {
    Record("Graph", std::to_string(count));
    BeforeItem();
    if (imgui_) ImGui::PlotLines("##graph", values, count, 0, nullptr, min, max, ImVec2(size.x, size.y));
    AfterItem();
}

void DebugGui::ScreenLine(Vec2 from, Vec2 to, Rgba color, float thickness) {
    // Tested here as well as in Record, so no text is formatted when tracing is off.
    if (tracing_) {
        char text[96];
        std::snprintf(text, sizeof text, "%.0f,%.0f %.0f,%.0f", from.x, from.y, to.x, to.y);
        Record("Line", text);
    }
    if (!imgui_) return;
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
    ImGui::GetBackgroundDrawList()->AddLine(ImVec2(from.x, from.y), ImVec2(to.x, to.y), packed, thickness);
}

// The fallback is created on first use in each thread, so threads do not share its layout state.
DebugGui& GetDebugGui(const Component& component) {
    UiSystem* system = UiSystem::Of(component.GetScene());
    if (system && system->GetDebugGui()) return *system->GetDebugGui();
    // A scene without an interface (an engine built without the UI module) lays out into a
    // pass of its own that nothing draws.
    static thread_local DebugGui idle;
    return idle;
}

} // namespace rk::ui
