#pragma once
// Named templates (popups, prefabs): registered factories that build an object under a parent.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

namespace Resources {
using Factory = std::function<GameObject*(Transform* parent)>;
void Register(std::string path, Factory factory);
bool Exists(std::string_view path);
// Null (and one error line) when no template has that path.
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
void Unregister(std::string_view path);
void Clear();
}  // namespace Resources

}  // namespace engine
