/*
 * Flattens the scene's canvases into lists of graphics, controls and layers, then answers input
 * and drawing from those lists. UpdateLayout rebuilds them through Walk; order_ ranks the layers
 * from bottom to top, so drawing runs through it forwards and hit testing backwards. Pointer calls
 * find a graphic, climb to a handler and raise its events, while key calls go to the field being
 * edited or move, submit or cancel the focus. Entry pointers returned by HitTest, EntryOf and
 * TopNavigableControl point into these lists and hold only until the next layout.
 */
#include "platform/ui/UiSystem.h"

#include "platform/input/InputState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace rk::ui {

namespace {
/// The interface components of one object, found with one cast each.
constexpr int kMaxElements = 16;

// Multiplies channel by channel, with the group's alpha on top: alphas 0.8 and 0.5 in a group at
// 0.5 give 0.2.
Rgba Multiply(Rgba a, Rgba b, float alpha) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * alpha}; }
} // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}
UiSystem::~UiSystem() = default;

// The finite test comes first because clamp would let NaN through. Infinity therefore gives 1, not
// 2, while 0.5 gives 1 and 3 gives 2.
void UiSystem::SetInterfaceScale(float scale) { interfaceScale_ = std::isfinite(scale) ? std::clamp(scale, 1.0f, 2.0f) : 1.0f; }

// Works in three steps: queue the outermost canvases, walk the queue while Walk appends nested
// canvases to it, then rank the resulting layers. The lists are cleared rather than replaced, so
// their memory is reused from pass to pass.
void UiSystem::UpdateLayout() {
    ++stamp_;
    graphics_.clear();
    controls_.clear();
    editors_.clear();
    layers_.clear();
    pending_.clear();
    canvases_.clear();
    scene_.FindAll<Canvas>(canvases_, FindInactive::No);
    const UiRect screen{0, 0, screen_.x, screen_.y};
    for (Canvas* c : canvases_) {
        if (!c->Enabled()) continue;
        bool nested = false;
        // Only canvases without another canvas above them start here. Walk queues the nested ones
        // when it reaches them, with the rectangle worked out there; queuing them here too would
        // lay them out twice.
        for (SceneObject* o = c->Owner().Parent(); o && !nested; o = o->Parent()) nested = o->GetComponent<Canvas>() != nullptr;
        if (nested) continue;
        const float scale = c->ComputeScale(screen_, interfaceScale_);
        pending_.push_back({c, screen, Group{}, scale});
    }
    // Runs by index and copies the entry because Walk may append to pending_, which can move its
    // storage and would invalidate a reference or iterator.
    for (size_t i = 0; i < pending_.size(); ++i) {
        const PendingCanvas p = pending_[i];
        p.canvas->lastScale_ = p.scale;
        const auto layer = static_cast<std::uint32_t>(layers_.size());
        // The layer notes where its graphics and controls begin; the ends are filled in after the
        // walk, as half-open ranges. Each range is contiguous because a nested canvas is put off
        // to a later turn of this loop instead of being walked in the middle.
        layers_.push_back(
            {p.canvas, static_cast<std::uint32_t>(graphics_.size()), 0, static_cast<std::uint32_t>(controls_.size()), 0, p.scale});
        Walk(p.canvas->Owner(), p.rect, p.group, p.scale, layer, true);
        layers_[layer].endGraphic = static_cast<std::uint32_t>(graphics_.size());
        layers_[layer].endControl = static_cast<std::uint32_t>(controls_.size());
    }
    // Holds layer indices, lowest sort order first. Layers with sort orders 5, 0, 5 give 1, 0, 2:
    // the equal ones keep their sequence, and the last lies on top.
    order_.resize(layers_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Few layers, and no buffer to allocate as std::stable_sort would: an insertion sort,
    // stable, so equal sort orders keep scene order.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && layers_[order_[j - 1]].canvas->sortOrder > layers_[order_[j]].canvas->sortOrder; --j)
            std::swap(order_[j - 1], order_[j]);
}

// Visits an object before its children, so children land later in graphics_ and are drawn over
// their parent. The group is passed by value: what one object changes reaches its descendants but
// not its siblings.
void UiSystem::Walk(SceneObject& object, const UiRect& parent, Group group, float scale, std::uint32_t layer, bool layerRoot) {
    if (!object.ActiveInHierarchy()) return;
    UiElement* elements[kMaxElements];
    int count = 0;
    // One cast per component fills a small array on the stack; the loops below then compare Kind
    // and can cast statically. Elements beyond kMaxElements are not collected.
    for (size_t i = 0, n = object.ComponentCount(); i < n && count < kMaxElements; ++i)
        if (auto* e = dynamic_cast<UiElement*>(&object.ComponentAt(i))) elements[count++] = e;

    // An object without a RectTransform hands its parent's rectangle on unchanged.
    UiRect rect = parent;
    for (int i = 0; i < count; ++i) {
        if (elements[i]->Kind() != UiKind::Rect) continue;
        auto* rt = static_cast<RectTransform*>(elements[i]);
        // A layer's root keeps the rectangle it was given: the screen, or for a nested canvas the
        // one computed when the outer walk met it. Computing it again would apply the transform
        // twice.
        if (!layerRoot) rect = rt->Compute(parent, scale);
        rt->screenRect_ = rect;
        rt->scale_ = scale;
    }
    for (int i = 0; i < count; ++i) {
        UiElement* e = elements[i];
        if (e->Kind() == UiKind::Canvas && !layerRoot) {
            // A canvas below a canvas: laid out here, drawn and sorted as a layer of its own.
            auto* canvas = static_cast<Canvas*>(e);
            // The return ends this branch of the outer walk. A disabled nested canvas is not
            // queued, so no graphic or control on or below its object enters the lists.
            if (canvas->Enabled()) pending_.push_back({canvas, rect, group, scale});
            return;
        }
        if (e->Kind() == UiKind::Group && e->Enabled()) {
            const auto* g = static_cast<CanvasGroup*>(e);
            // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A flag switched off by an
            // ancestor cannot be switched on again further down.
            group.alpha *= g->alpha;
            group.interactable = group.interactable && g->interactable;
            group.blocks = group.blocks && g->blocksRaycasts;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (elements[i]->Kind() != UiKind::Selectable) continue;
        auto* s = static_cast<Selectable*>(elements[i]);
        // Set before the enabled test, so a disabled control does not keep the value of an earlier
        // pass.
        s->groupInteractable_ = group.interactable;
        if (!s->Enabled()) continue;
        // Without an assigned graphic the control tints one on its own object. The search is
        // repeated in each layout until it finds one.
        if (!s->targetGraphic) s->targetGraphic = Ref<Graphic>(object.GetComponent<Graphic>());
        s->OnLayout();
        if (Graphic* g = s->targetGraphic.Get()) g->SetTint(colourSafe_ ? s->StateTint(ColorBlock::ColourSafe()) : s->StateTint());
        controls_.push_back({s, rect, layer});
        // Fields are noted with their layer so that BuildDrawList can place selection and caret
        // without casting all the controls again.
        if (auto* field = dynamic_cast<InputField*>(s)) editors_.emplace_back(field, layer);
    }
    for (int i = 0; i < count; ++i) {
        if (elements[i]->Kind() != UiKind::Graphic) continue;
        auto* g = static_cast<Graphic*>(elements[i]);
        // A disabled graphic still gets its rectangle and group values, but it stays out of
        // graphics_ and so is neither drawn nor hit.
        g->screenRect_ = rect;
        g->groupAlpha_ = group.alpha;
        g->groupBlocks_ = group.blocks;
        g->canvas_ = layers_[layer].canvas;
        g->laidOutFrame_ = stamp_;
        if (g->Enabled()) graphics_.push_back({g, rect, group.alpha, group.blocks});
    }
    for (size_t i = 0, n = object.ChildCount(); i < n; ++i) Walk(object.Child(i), rect, group, scale, layer, false);
}

// Searches against the drawing order: top layer first, and within it the last graphic first. The
// countdown tests before it decrements, so the unsigned index is safe at zero; a range from 2 to 5
// visits 4, 3, 2. Alpha is not looked at, so a fully transparent graphic can still catch the
// pointer.
const UiSystem::GraphicEntry* UiSystem::HitTest(Vec2 position) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Layer& layer = layers_[*it];
        for (std::uint32_t i = layer.endGraphic; i-- > layer.firstGraphic;) {
            const GraphicEntry& e = graphics_[i];
            if (e.blocks && e.graphic->raycastTarget && e.rect.Contains(position)) return &e;
        }
    }
    return nullptr;
}

// Climbs from the graphic to the scene root and skips handlers that are inactive or disabled, so
// an ancestor may take the event instead. When none is found the result is null: graphics lying
// under the one hit are not tried.
Component* UiSystem::HandlerOf(const Graphic* graphic) const {
    if (!graphic) return nullptr;
    for (SceneObject* o = &graphic->Owner(); o; o = o->Parent())
        for (size_t i = 0, n = o->ComponentCount(); i < n; ++i) {
            Component& c = o->ComponentAt(i);
            if (dynamic_cast<IPointerHandler*>(&c) && c.IsActiveAndEnabled()) return &c;
        }
    return nullptr;
}

Graphic* UiSystem::GraphicAt(Vec2 position) {
    UpdateLayout();
    const GraphicEntry* e = HitTest(position);
    return e ? e->graphic : nullptr;
}

Component* UiSystem::HandlerAt(Vec2 position) {
    UpdateLayout();
    const GraphicEntry* e = HitTest(position);
    return HandlerOf(e ? e->graphic : nullptr);
}

// Copies pressPosition from the pointer, so PointerDown must store the new one before it builds
// its event.
PointerEvent UiSystem::EventOf(const Pointer& p, int id, Vec2 position, Vec2 delta) const { return {id, position, p.pressPosition, delta}; }

// Compares handlers, not graphics: moving between two graphics of the same button raises nothing.
// The new handler is stored before the callbacks run, so code called from them already finds it,
// and exit comes before enter.
void UiSystem::UpdateHover(Pointer& p, Component* over, const PointerEvent& e) {
    Component* was = p.hovered.Get();
    if (was == over) return;
    p.hovered = Ref<Component>(over);
    if (auto* h = dynamic_cast<IPointerHandler*>(was)) h->OnPointerExit(e);
    if (auto* h = dynamic_cast<IPointerHandler*>(over)) h->OnPointerEnter(e);
}

void UiSystem::PointerMove(Vec2 position, int pointerId) {
    if (pointerId < 0 || pointerId >= kMaxPointers) return;
    Pointer& p = pointers_[pointerId];
    // The first move of a pointer has no earlier position to measure from, so its delta is zero.
    const Vec2 delta = p.known ? position - p.position : Vec2{0, 0};
    p.known = true;
    p.position = position;
    UpdateLayout();
    const PointerEvent e = EventOf(p, pointerId, position, delta);
    const GraphicEntry* hit = HitTest(position);
    UpdateHover(p, HandlerOf(hit ? hit->graphic : nullptr), e);
    // Drags go to the component that was pressed, even after the pointer has left it.
    if (p.down)
        if (auto* h = dynamic_cast<IPointerHandler*>(p.pressed.Get())) h->OnDrag(e);
}

void UiSystem::PointerDown(Vec2 position, int pointerId) {
    if (pointerId < 0 || pointerId >= kMaxPointers) return;
    Pointer& p = pointers_[pointerId];
    // A second press without a release first completes the earlier one, so its handler still gets
    // OnPointerUp.
    if (p.down) PointerUp(p.position, pointerId);
    // Moving first brings hover up to date. It happens while down is still false, so the jump to
    // the press position is not reported as a drag.
    if (!p.known || p.position != position) PointerMove(position, pointerId);
    // Handlers run by the calls above may have changed the scene, so the rectangles are computed
    // again.
    UpdateLayout();
    p.down = true;
    p.pressPosition = position;
    const PointerEvent e = EventOf(p, pointerId, position, {0, 0});
    const GraphicEntry* hit = HitTest(position);
    Component* handler = HandlerOf(hit ? hit->graphic : nullptr);
    UpdateHover(p, handler, e);
    // For pointer 0, pressing anything that is not a Selectable clears the focus; other pointers
    // leave it alone in that case.
    p.pressed = Ref<Component>(handler);
    // Pressing moves the focus first (a field being edited ends its edit), then presses.
    if (pointerId == 0 || dynamic_cast<Selectable*>(handler)) SetSelected(dynamic_cast<Selectable*>(handler), false);
    if (auto* h = dynamic_cast<IPointerHandler*>(handler)) h->OnPointerDown(e);
}

void UiSystem::PointerUp(Vec2 position, int pointerId) {
    if (pointerId < 0 || pointerId >= kMaxPointers) return;
    Pointer& p = pointers_[pointerId];
    if (!p.down) return;
    // Done while down is still set, so the last stretch arrives as a drag: pressed at (10, 10) and
    // released at (30, 10), the handler gets a delta of (20, 0) before OnPointerUp.
    if (p.position != position) PointerMove(position, pointerId);
    UpdateLayout();
    p.down = false;
    const PointerEvent e = EventOf(p, pointerId, position, {0, 0});
    Component* pressed = p.pressed.Get();
    // The press is cleared before the callbacks, so one that injects pointer events does not find
    // it still pending.
    p.pressed.Reset();
    const GraphicEntry* hit = HitTest(position);
    Component* over = HandlerOf(hit ? hit->graphic : nullptr);
    if (auto* h = dynamic_cast<IPointerHandler*>(pressed)) {
        h->OnPointerUp(e);
        // A click needs the same handler under the pointer, not the same graphic. The state is
        // tested again because OnPointerUp may have disabled the component.
        if (pressed == over && pressed->IsActiveAndEnabled()) h->OnPointerClick(e);
    }
    // A finger lifted leaves no pointer behind; the mouse keeps hovering.
    if (pointerId != 0) {
        // Sends the exit event to what was hovered. Forgetting the position then lets the next
        // touch start with a zero delta instead of a jump from here.
        UpdateHover(p, nullptr, e);
        p.known = false;
    }
}

void UiSystem::Click(Vec2 position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}

void UiSystem::SetSelected(Selectable* selectable, bool byKeyboard) {
    Selectable* old = selected_.Get();
    if (old == selectable) {
        // Pressing the control that already has the focus keeps its frame if one is showing;
        // clearing an empty focus hides it.
        focusVisible_ = byKeyboard || (focusVisible_ && selectable);
        return;
    }
    // Stored before the callbacks so that OnDeselect sees the new focus. If that callback selects
    // something else, the test below withholds OnSelect from a control that has already lost the
    // focus.
    selected_ = Ref<Selectable>(selectable);
    focusVisible_ = byKeyboard && selectable;
    if (old) old->OnDeselect();
    if (selectable && selected_.Get() == selectable) selectable->OnSelect();
}

// Null means the control was not part of the last layout, for example because it is inactive,
// disabled or on a canvas that is not shown.
const UiSystem::ControlEntry* UiSystem::EntryOf(const Selectable* control) const {
    for (const ControlEntry& e : controls_)
        if (e.control == control) return &e;
    return nullptr;
}

bool UiSystem::Navigable(const ControlEntry& entry) const { return layers_[entry.layer].canvas->navigation; }

// Within a layer "first" means first in scene order, not nearest to the top left. A navigable
// canvas without an interactable control is passed over in favour of the next one below.
const UiSystem::ControlEntry* UiSystem::TopNavigableControl() const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Layer& layer = layers_[*it];
        if (!layer.canvas->navigation) continue;
        for (std::uint32_t i = layer.firstControl; i < layer.endControl; ++i)
            if (controls_[i].control->IsInteractable()) return &controls_[i];
    }
    return nullptr;
}

// Turns a layer index into its place in order_: with 1, 0, 2 there, layer 0 has rank 1.
size_t UiSystem::Rank(std::uint32_t layer) const {
    return static_cast<size_t>(std::find(order_.begin(), order_.end(), layer) - order_.begin());
}

// Decides in turn whether the focus must start over on the topmost navigable canvas, whether the
// focused control uses the key itself, and which neighbour on the same layer lies best in the
// given direction.
void UiSystem::Navigate(NavDirection direction) {
    UpdateLayout();
    Selectable* current = selected_.Get();
    const ControlEntry* from = current ? EntryOf(current) : nullptr;
    // A focus left on a control that no longer reacts (its menu closed, faded out) starts over.
    if (from && !current->IsInteractable()) from = nullptr;
    const ControlEntry* top = TopNavigableControl();
    // Nothing focused, or the focus lies under a navigable canvas that has come up since (a
    // dialog, a menu): the first control of the topmost canvas that navigates.
    if (!from || (top && Rank(from->layer) < Rank(top->layer))) {
        if (top) SetSelected(top->control, true);
        return;
    }
    // A focus set by a press on a canvas without navigation stays where it is, and the key does
    // nothing.
    if (!Navigable(*from)) return;
    if (current->OnMove(direction)) {
        focusVisible_ = true;
        return;
    }
    // Indexed by the enum's value, so the entries must follow the order of NavDirection. Up is
    // negative because y grows downwards.
    static constexpr Vec2 kDirections[4] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const Vec2 dir = kDirections[static_cast<int>(direction)];
    // Measured from the middle of the focused control's edge on that side, so a control beside
    // it wins over a nearer one that lies mostly across.
    const Vec2 origin = from->rect.Center() + Vec2{dir.x * from->rect.width, dir.y * from->rect.height} * 0.5f;
    const Layer& layer = layers_[from->layer];
    Selectable* best = nullptr;
    float bestScore = 0;
    for (std::uint32_t i = layer.firstControl; i < layer.endControl; ++i) {
        const ControlEntry& e = controls_[i];
        if (e.control == current || !e.control->IsInteractable()) continue;
        const Vec2 v = e.rect.Center() - origin;
        const float along = v.x * dir.x + v.y * dir.y;
        if (along <= 0) continue;
        // This is the cosine of the angle off the direction divided by the distance, so both
        // straightness and nearness count. Going right, an offset of (100, 0) scores 0.01 and
        // beats the nearer (30, 60) with about 0.0067. The test above also keeps a zero offset
        // from dividing by zero.
        const float score = along / (v.x * v.x + v.y * v.y);
        // Strictly greater, so on a tie the control earlier in the layout wins.
        if (score > bestScore) {
            bestScore = score;
            best = e.control;
        }
    }
    // With no neighbour that way the focus stays put, but its frame is shown.
    if (best) SetSelected(best, true);
    else focusVisible_ = true;
}

void UiSystem::Submit() {
    UpdateLayout();
    Selectable* current = selected_.Get();
    const ControlEntry* entry = current ? EntryOf(current) : nullptr;
    if (!entry || !Navigable(*entry)) return;
    // A control under a navigable canvas that came up since is not pressed from behind it:
    // the focus moves up to that canvas instead.
    if (const ControlEntry* top = TopNavigableControl(); top && Rank(entry->layer) < Rank(top->layer)) {
        SetSelected(top->control, true);
        return;
    }
    focusVisible_ = true;
    current->OnSubmit();
}

void UiSystem::Cancel() {
    UpdateLayout();
    // An open list takes precedence over any canvas, whichever layer it is on.
    for (const ControlEntry& e : controls_)
        if (auto* d = dynamic_cast<Dropdown*>(e.control); d && d->IsExpanded()) {
            const bool visible = FocusVisible(); // closing the list drops the focus of its item
            d->Hide();
            SetSelected(d, visible);
            return;
        }
    // Unlike TopNavigableControl, this accepts a canvas without a usable control, so a page of
    // plain text can still react to back. One canvas takes the action and the search ends.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Canvas* canvas = layers_[*it].canvas;
        if (!canvas->navigation) continue;
        canvas->onBack.Invoke();
        return;
    }
}

// Being selected is not enough: text is dropped unless the field is also focused for editing.
void UiSystem::TypeText(std::string_view utf8) {
    if (auto* field = dynamic_cast<InputField*>(selected_.Get()); field && field->IsFocused()) field->HandleTypedText(utf8);
}

// A field being edited receives every key passed in, Return and Escape included, so Submit and
// Cancel are not reached from here until its edit ends.
void UiSystem::PressKey(KeyCode key, bool shift, bool control) {
    if (auto* field = dynamic_cast<InputField*>(selected_.Get()); field && field->IsFocused()) {
        field->HandleKey(key, shift, control);
        return;
    }
    switch (key) {
    case KeyCode::UpArrow:
    case KeyCode::GamepadDpadUp:
    case KeyCode::GamepadStickUp:
        Navigate(NavDirection::Up);
        break;
    case KeyCode::DownArrow:
    case KeyCode::GamepadDpadDown:
    case KeyCode::GamepadStickDown:
        Navigate(NavDirection::Down);
        break;
    case KeyCode::LeftArrow:
    case KeyCode::GamepadDpadLeft:
    case KeyCode::GamepadStickLeft:
        Navigate(NavDirection::Left);
        break;
    case KeyCode::RightArrow:
    case KeyCode::GamepadDpadRight:
    case KeyCode::GamepadStickRight:
        Navigate(NavDirection::Right);
        break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
    case KeyCode::GamepadSouth:
        Submit();
        break;
    case KeyCode::Escape:
    case KeyCode::GamepadEast:
        Cancel();
        break;
    default:
        break;
    }
}

void UiSystem::ProcessInput(const InputState& state) {
    Pointer& mouse = pointers_[0];
    const auto m0 = static_cast<size_t>(KeyCode::Mouse0);
    const bool wentDown = state.down[m0], cameUp = state.up[m0], held = state.held[m0];
    // The pointer is moved before its button edges are handled, and an unchanged position costs no
    // layout.
    if (!mouse.known || mouse.position != state.pointer) PointerMove(state.pointer, 0);
    // Both edges in one frame are ambiguous, and the held state settles them. Still held means the
    // button was released and pressed again, so up comes first; otherwise it was a quick click,
    // and down comes first.
    if (wentDown && cameUp && held) {
        PointerUp(state.pointer, 0);
        PointerDown(state.pointer, 0);
    } else {
        if (wentDown) PointerDown(state.pointer, 0);
        if (cameUp) PointerUp(state.pointer, 0);
    }

    const auto isHeld = [&](KeyCode k) { return state.held[static_cast<size_t>(k)]; };
    const bool shift = isHeld(KeyCode::LeftShift) || isHeld(KeyCode::RightShift);
    const bool control = isHeld(KeyCode::LeftControl) || isHeld(KeyCode::RightControl);
    // Text goes in before the keys, so characters typed in the same frame as Return reach the
    // field before that key can act on it.
    if (!state.text.empty()) TypeText(state.text);
    // A key missing from this list does not reach PressKey from here, so a new case there needs an
    // entry too. The sequence also decides which key acts first when several go down in one frame.
    static constexpr KeyCode kKeys[] = {KeyCode::Backspace,
                                        KeyCode::Delete,
                                        KeyCode::LeftArrow,
                                        KeyCode::RightArrow,
                                        KeyCode::UpArrow,
                                        KeyCode::DownArrow,
                                        KeyCode::Home,
                                        KeyCode::End,
                                        KeyCode::A,
                                        KeyCode::Return,
                                        KeyCode::KeypadEnter,
                                        KeyCode::Escape,
                                        KeyCode::GamepadDpadUp,
                                        KeyCode::GamepadDpadDown,
                                        KeyCode::GamepadDpadLeft,
                                        KeyCode::GamepadDpadRight,
                                        KeyCode::GamepadStickUp,
                                        KeyCode::GamepadStickDown,
                                        KeyCode::GamepadStickLeft,
                                        KeyCode::GamepadStickRight,
                                        KeyCode::GamepadSouth,
                                        KeyCode::GamepadEast};
    for (KeyCode k : kKeys)
        if (state.down[static_cast<size_t>(k)]) PressKey(k, shift, control);
}

void UiSystem::BuildDrawList() {
    UpdateLayout();
    drawList_.Clear();
    // Null when the focus was not reached by keyboard, which leaves out the frame below.
    const Selectable* focused = FocusVisible() ? selected_.Get() : nullptr;
    for (std::uint32_t index : order_) {
        const Layer& layer = layers_[index];
        for (std::uint32_t i = layer.firstGraphic; i < layer.endGraphic; ++i) {
            const GraphicEntry& e = graphics_[i];
            const Rgba c = Multiply(e.graphic->color, e.graphic->Tint(), e.alpha);
            // A fully transparent graphic is skipped together with the selection that would lie
            // behind it.
            if (c.a <= 0) continue;
            // A field being edited puts its selection behind its text.
            for (const auto& [field, fieldLayer] : editors_)
                if (fieldLayer == index && field->IsFocused() && static_cast<Graphic*>(field->textComponent.Get()) == e.graphic)
                    field->DrawSelection(drawList_);
            e.graphic->Draw(drawList_, e.rect, c, layer.scale);
        }
        // Carets follow all the graphics of their layer, so they lie over its text but under
        // higher layers.
        for (const auto& [field, fieldLayer] : editors_)
            if (fieldLayer == index) field->DrawCaret(drawList_, layer.scale);
        if (focused)
            for (std::uint32_t i = layer.firstControl; i < layer.endControl; ++i)
                if (controls_[i].control == focused) {
                    // The thickness follows the scale in whole pixels and stays at least 2: scale
                    // 1 gives 3, 1.5 gives 5 and 0.4 gives 2.
                    const float t = std::max(2.0f, std::round(3 * layer.scale));
                    const UiRect r = controls_[i].rect;
                    // The frame lies outside the control: with t = 3, a rectangle at (100, 50) of
                    // 200 × 40 is framed from (97, 47) at 206 × 46.
                    drawList_.AddFrame({r.x - t, r.y - t, r.width + 2 * t, r.height + 2 * t}, t, focusColor);
                }
    }
}

} // namespace rk::ui
