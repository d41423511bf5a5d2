#pragma once
// Runs the layout passes of a tree now, instead of waiting for the frame's layout.
namespace engine {

class RectTransform;

namespace LayoutRebuilder {
// The four passes over `root` and everything below it; layout groups re-place their children even
// when their inputs have not changed.
void ForceRebuildLayoutImmediate(RectTransform& root);
// The frame's pass (UiSystem): groups whose inputs are unchanged leave their children alone, so a
// child moved by a tween stays where it was moved until something in the group changes.
void Rebuild(RectTransform& root, bool force);
// Marks a group (or the groups above an element) for re-placement at the next layout.
void MarkLayoutForRebuild(RectTransform& rt);
}  // namespace LayoutRebuilder

}  // namespace engine
