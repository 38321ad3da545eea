/*
 * Builds node trees from JSON, writes live trees back to JSON, and copies a tree by doing one
 * after the other. A build has three steps that must keep their order: BuildNode creates sleeping
 * nodes and fills component fields while queuing references, ResolveRefs looks the references up
 * once every node exists, and Activate makes the nodes live and wakes their components.
 * BuildContext carries the queue, the built nodes and the current template root through these
 * steps. Parsed templates are shared through a cache until it is cleared.
 */
#include "platform/core/SceneFile.h"

#include <map>
#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Tried in this order, so a .json file wins over a .tree file of the same name.
const std::vector<std::string> kTreeExtensions = {".json", ".tree", ""};

// A reference waiting for its target, which may be built later than the component that names it.
// It holds copies of the JSON value and callbacks, because the reader that queued it is gone by
// the time ResolveRefs runs.
struct PendingRef {
  // Taken when the reference is queued, since currentRoot changes as nested templates are entered
  // and left.
  Node* root;                 // the tree root paths start from; null in a scene file
  json ref;                   // the reference value
  std::function<bool(Object*)> accepts;
  // Used for a single reference; a list uses setList, and the other one is null.
  std::function<void(Object*)> set;
  std::function<void(std::vector<Object*>)> setList;
  bool isList = false;
  std::string where;          // "component Button field 'target'"
};

// State of one build, from the first node to Activate. Either currentRoot or scene decides where a
// reference path starts.
struct BuildContext {
  World* world;
  // Prefix of the error messages; replaced while a nested template is being read.
  std::string source;
  Node* currentRoot = nullptr;    // root of the template being read; null in a scene file
  Scene* scene = nullptr;         // for scene-file references
  // Targets of {"external": i} references, used when copying a live tree; null in other builds.
  const std::vector<Object*>* externals = nullptr;
  std::vector<PendingRef> refs;
  // Activate depends on this order to wake parents before their children.
  std::vector<Node*> built;       // every node built, pre-order
};

void Error(const BuildContext& ctx, const std::string& what) { LogError(ctx.source + ": " + what); }

}  // namespace

// Friend of Node and World: the builder keeps a tree asleep until it is complete.
struct TreeBuildAccess {
  static void SetPrototype(Node* n, bool on) { n->isPrototype_ = on; }
  static void Wake(World& w, Component* c) {
    w.RegisterComponent(c);
    w.ActivateComponent(c);
  }
};

namespace {

// ------------------------------------------------------------------ reader

class JsonFieldReader final : public FieldVisitor {
 public:
  // Keeps references to the JSON object and the context, so both must outlive the reader.
  JsonFieldReader(const json& obj, BuildContext& ctx, Node* node, std::string typeName)
      : obj_(obj), ctx_(ctx), node_(node), type_(std::move(typeName)) {}

  bool IsReading() const override { return true; }

  // The pattern of the value fields: a missing key silently keeps the value the component already
  // has, and a value of the wrong type is logged and keeps it as well.
  void Field(std::string_view name, bool& v) override {
    if (auto* j = Find(name)) {
      if (j->is_boolean()) v = j->get<bool>();
      else Bad(name, "a boolean");
    }
  }
  void Field(std::string_view name, int& v) override {
    if (auto* j = Find(name)) {
      // A number written as 3.0 is parsed as floating point and refused here, while the float
      // fields accept a plain 3.
      if (j->is_number_integer()) v = j->get<int>();
      else Bad(name, "an integer");
    }
  }
  void Field(std::string_view name, std::int64_t& v) override {
    if (auto* j = Find(name)) {
      if (j->is_number_integer()) v = j->get<std::int64_t>();
      else Bad(name, "an integer");
    }
  }
  void Field(std::string_view name, float& v) override {
    if (auto* j = Find(name)) {
      if (j->is_number()) v = j->get<float>();
      else Bad(name, "a number");
    }
  }
  void Field(std::string_view name, double& v) override {
    if (auto* j = Find(name)) {
      if (j->is_number()) v = j->get<double>();
      else Bad(name, "a number");
    }
  }
  void Field(std::string_view name, std::string& v) override {
    if (auto* j = Find(name)) {
      if (j->is_string()) v = j->get<std::string>();
      else Bad(name, "a text");
    }
  }
  void Field(std::string_view name, glm::vec2& v) override { Vec(name, &v[0], 2); }
  void Field(std::string_view name, glm::vec3& v) override { Vec(name, &v[0], 3); }
  void Field(std::string_view name, glm::vec4& v) override { Vec(name, &v[0], 4); }
  // A rotation is stored as three Euler angles rather than four quaternion components. It is
  // converted only when all three were read, so bad input leaves v unchanged.
  void Field(std::string_view name, glm::quat& v) override {
    glm::vec3 e = EulerFromQuat(v);
    if (Find(name) && Vec(name, &e[0], 3)) v = QuatFromEuler(e);
  }
  void Field(std::string_view name, std::vector<int>& v) override { List(name, v, "integers"); }
  void Field(std::string_view name, std::vector<float>& v) override { List(name, v, "numbers"); }
  void Field(std::string_view name, std::vector<std::string>& v) override { List(name, v, "texts"); }
  void Field(std::string_view name, std::vector<glm::vec3>& v) override {
    auto* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Bad(name, "a list of [x, y, z]");
    // Collected aside, so one bad element rejects the whole list and v keeps its old contents.
    std::vector<glm::vec3> out;
    for (auto& e : *j) {
      if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number())
        return Bad(name, "a list of [x, y, z]");
      out.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
    }
    v = std::move(out);
  }

  void RefField(std::string_view name, Object*, const std::function<bool(Object*)>& accepts,
                const std::function<void(Object*)>& set, std::string_view) override {
    auto* j = Find(name);
    // A null in the file leaves the component's current reference alone; the setter isn't called.
    if (!j || j->is_null()) return;
    ctx_.refs.push_back({ctx_.currentRoot, *j, accepts, set, nullptr, false, Where(name)});
  }
  void RefListField(std::string_view name, const std::vector<Object*>&, const std::function<bool(Object*)>& accepts,
                    const std::function<void(std::vector<Object*>)>& set, std::string_view) override {
    auto* j = Find(name);
    if (!j) return;
    // The list itself can't be null, but its elements may be: ResolveRefs turns those into null
    // entries.
    if (!j->is_array()) return Bad(name, "a list of references");
    ctx_.refs.push_back({ctx_.currentRoot, *j, accepts, nullptr, set, true, Where(name)});
  }

 private:
  const json* Find(std::string_view name) const {
    auto it = obj_.find(name);
    return it == obj_.end() ? nullptr : &*it;
  }
  std::string Where(std::string_view name) const {
    return "node '" + node_->GetPath() + "', component " + type_ + ", field '" + std::string(name) + "'";
  }
  // Call it only for a key that is present, since the result of Find is dereferenced.
  void Bad(std::string_view name, const char* expected) {
    Error(ctx_, Where(name) + ": expected " + expected + ", found " + Find(name)->dump());
  }
  bool Vec(std::string_view name, float* out, int n) {
    auto* j = Find(name);
    if (!j) return false;
    // The length has to match exactly: [1, 2] is refused for a three-part field.
    if (!j->is_array() || static_cast<int>(j->size()) != n) {
      Bad(name, n == 2 ? "[x, y]" : n == 3 ? "[x, y, z]" : "[x, y, z, w]");
      return false;
    }
    // Every element is checked before the first is written, so `out` is never left half changed.
    for (int i = 0; i < n; ++i)
      if (!(*j)[i].is_number()) {
        Bad(name, "numbers");
        return false;
      }
    for (int i = 0; i < n; ++i) out[i] = (*j)[i].get<float>();
    return true;
  }
  // All or nothing, like the vec3 list. The element test is strict for T: 2.5 in a list of int
  // rejects the list, while 2 is accepted in a list of float.
  template <typename T>
  void List(std::string_view name, std::vector<T>& v, const char* what) {
    auto* j = Find(name);
    if (!j) return;
    if (!j->is_array()) return Bad(name, what);
    std::vector<T> out;
    for (auto& e : *j) {
      bool ok = std::is_same_v<T, std::string> ? e.is_string()
                : std::is_same_v<T, int>       ? e.is_number_integer()
                                               : e.is_number();
      if (!ok) return Bad(name, what);
      out.push_back(e.get<T>());
    }
    v = std::move(out);
  }

  const json& obj_;
  BuildContext& ctx_;
  Node* node_;
  std::string type_;
};

// ------------------------------------------------------------------ writer

class JsonFieldWriter final : public FieldVisitor {
 public:
  // Holds references to the object being filled and to the function that encodes references; both
  // must outlive the writer.
  JsonFieldWriter(json& obj, const std::function<json(Object*)>& refOf) : obj_(obj), refOf_(refOf) {}
  bool IsReading() const override { return false; }
  void Field(std::string_view n, bool& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, int& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, std::int64_t& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, float& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, double& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, std::string& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, glm::vec2& v) override { obj_[std::string(n)] = {v.x, v.y}; }
  void Field(std::string_view n, glm::vec3& v) override { obj_[std::string(n)] = {v.x, v.y, v.z}; }
  void Field(std::string_view n, glm::vec4& v) override { obj_[std::string(n)] = {v.x, v.y, v.z, v.w}; }
  // Written as Euler angles, the form JsonFieldReader reads back.
  void Field(std::string_view n, glm::quat& v) override {
    glm::vec3 e = EulerFromQuat(v);
    obj_[std::string(n)] = {e.x, e.y, e.z};
  }
  void Field(std::string_view n, std::vector<int>& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, std::vector<float>& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, std::vector<std::string>& v) override { obj_[std::string(n)] = v; }
  void Field(std::string_view n, std::vector<glm::vec3>& v) override {
    json a = json::array();
    for (auto& p : v) a.push_back({p.x, p.y, p.z});
    obj_[std::string(n)] = a;
  }
  // Only the current target matters when writing; the acceptance test and the setter serve the
  // reader.
  void RefField(std::string_view n, Object* current, const std::function<bool(Object*)>&,
                const std::function<void(Object*)>&, std::string_view) override {
    obj_[std::string(n)] = refOf_(current);
  }
  void RefListField(std::string_view n, const std::vector<Object*>& current, const std::function<bool(Object*)>&,
                    const std::function<void(std::vector<Object*>)>&, std::string_view) override {
    json a = json::array();
    // Null targets are written too, so the other entries keep their positions.
    for (Object* o : current) a.push_back(refOf_(o));
    obj_[std::string(n)] = a;
  }

 private:
  json& obj_;
  const std::function<json(Object*)>& refOf_;
};

// ------------------------------------------------------------------ building

bool ReadVec3(const json& obj, const char* key, glm::vec3& out, BuildContext& ctx, const Node* n) {
  auto it = obj.find(key);
  // An absent key is normal and silent, a malformed one is logged. Both return false, so the
  // caller leaves the node's value alone.
  if (it == obj.end()) return false;
  if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number()) {
    Error(ctx, "node '" + n->GetPath() + "': '" + key + "' must be [x, y, z]");
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
  return true;
}

// Applies only the keys present in `data`, which lets BuildFromTemplateRef run it a second time
// over a finished template root. A template named "Gun" at [0, 0, 0], referenced with just
// "position": [1, 0, 0], keeps its name and moves.
void ApplyNodeHeader(Node* n, const json& data, BuildContext& ctx) {
  if (auto it = data.find("name"); it != data.end()) {
    if (it->is_string()) n->SetName(it->get<std::string>());
    else Error(ctx, "node '" + n->GetPath() + "': 'name' must be a text");
  }
  // A tag or layer of the wrong type is skipped without a message, unlike the name and active
  // keys.
  if (auto it = data.find("tag"); it != data.end() && it->is_string()) n->SetTag(it->get<std::string>());
  if (auto it = data.find("layer"); it != data.end() && it->is_number_integer()) n->SetLayer(it->get<int>());
  glm::vec3 v;
  if (ReadVec3(data, "position", v, ctx, n)) n->SetLocalPosition(v);
  if (ReadVec3(data, "rotation", v, ctx, n)) n->SetLocalEulerAngles(v);
  if (ReadVec3(data, "scale", v, ctx, n)) n->SetLocalScale(v);
  if (auto it = data.find("active"); it != data.end()) {
    if (it->is_boolean()) n->SetActive(it->get<bool>());
    else Error(ctx, "node '" + n->GetPath() + "': 'active' must be true or false");
  }
}

Node* BuildNode(const json& data, Node* parent, BuildContext& ctx, bool isTreeRoot);

// Builds the template's tree under `parent`, then overlays the header keys of the referencing node
// on its root. "components" and "children" beside "template" are not read.
Node* BuildFromTemplateRef(const json& data, Node* parent, BuildContext& ctx) {
  // A value that isn't text becomes an empty path, which LoadTemplate can't resolve, so it ends in
  // the error below.
  std::string path = data["template"].is_string() ? data["template"].get<std::string>() : "";
  auto tpl = LoadTemplate(path);
  if (!tpl) {
    Error(ctx, "nested template '" + path + "' could not be loaded");
    return nullptr;
  }
  std::string outerSource = ctx.source;
  // The nested tree sets its own currentRoot, so its references start at its own root. Restoring
  // the outer one lets the siblings that follow resolve from the enclosing tree again.
  Node* outerRoot = ctx.currentRoot;
  ctx.source = "template '" + path + "'";
  Node* n = BuildNode(*tpl, parent, ctx, true);
  ctx.source = outerSource;
  ctx.currentRoot = outerRoot;
  if (n) ApplyNodeHeader(n, data, ctx);
  return n;
}

// Creates one node and, recursively, its subtree. Null means this node couldn't be built; faults
// in its fields, components or children are logged and the rest is still built.
Node* BuildNode(const json& data, Node* parent, BuildContext& ctx, bool isTreeRoot) {
  if (!data.is_object()) {
    Error(ctx, "a node must be a JSON object, found " + std::string(data.type_name()));
    return nullptr;
  }
  if (data.contains("template")) return BuildFromTemplateRef(data, parent, ctx);
  Node* n = ctx.world->CreateNode("Node", parent);
  // Set before any component is attached, so that none wakes while fields and references are
  // incomplete.
  TreeBuildAccess::SetPrototype(n, true);
  if (isTreeRoot) ctx.currentRoot = n;
  // Recorded before the children are built, which makes the list pre-order.
  ctx.built.push_back(n);
  ApplyNodeHeader(n, data, ctx);
  if (auto it = data.find("components"); it != data.end()) {
    if (!it->is_array()) {
      Error(ctx, "node '" + n->GetPath() + "': 'components' must be a list");
    } else {
      for (auto& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
          Error(ctx, "node '" + n->GetPath() + "': a component needs a \"type\" text");
          continue;
        }
        std::string type = c["type"].get<std::string>();
        auto comp = ComponentRegistry::Create(type);
        if (!comp) {
          Error(ctx, "node '" + n->GetPath() + "': unknown component type '" + type + "'");
          continue;
        }
        JsonFieldReader reader(c, ctx, n, type);
        // Fields are read before the component joins the node. References are only queued here,
        // through setters that ResolveRefs calls later.
        comp->VisitFields(reader);
        n->AttachComponent(std::move(comp));
      }
    }
  }
  if (auto it = data.find("children"); it != data.end()) {
    if (!it->is_array()) {
      Error(ctx, "node '" + n->GetPath() + "': 'children' must be a list");
    } else {
      // The result isn't needed: a child that fails has logged its error, and its siblings are
      // still built.
      for (auto& ch : *it) BuildNode(ch, n, ctx, false);
    }
  }
  return n;
}

// Needs a path that begins with '#', which is dropped unread. "#1/0" goes to child 1 of the root
// and then to that node's child 0; "#" alone gives the root.
Node* FindByIndexPath(Node* root, std::string_view path) {
  // "#" or "#i/j/k": child indices below the root.
  path.remove_prefix(1);
  Node* cur = root;
  while (!path.empty() && cur) {
    auto slash = path.find('/');
    std::string part(path.substr(0, slash));
    char* end = nullptr;
    unsigned long idx = std::strtoul(part.c_str(), &end, 10);
    // Refuses an empty part, as in "#1//0", and a part with trailing characters, as in "#1x".
    if (part.empty() || *end) return nullptr;
    // A null child ends the loop and is returned as not found.
    cur = cur->GetChild(idx);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return cur;
}

Node* FindInScene(Scene* scene, const std::string& path) {
  if (!scene) return nullptr;
  if (!path.empty() && path[0] == '#') {
    // "#r/i/j": top-level index r, then child indices.
    auto slash = path.find('/', 1);
    // For "#2/0/1" the slash is at 2, so this takes the single character "2"; the rest goes on to
    // FindByIndexPath as "#0/1".
    std::string first = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    char* end = nullptr;
    unsigned long r = std::strtoul(first.c_str(), &end, 10);
    if (first.empty() || *end || r >= scene->Roots().size()) return nullptr;
    Node* root = scene->Roots()[r].get();
    return slash == std::string::npos ? root : FindByIndexPath(root, "#" + path.substr(slash + 1));
  }
  auto slash = path.find('/');
  std::string first = path.substr(0, slash);
  // Several top-level nodes may share a name, so the search goes on until one of them also
  // contains the rest of the path: "UI/Panel" finds the second "UI" if the first has no "Panel".
  for (auto& r : scene->Roots()) {
    if (r->GetName() != first) continue;
    Node* t = slash == std::string::npos ? r.get() : r->Find(path.substr(slash + 1));
    if (t) return t;
  }
  return nullptr;
}

// Turns one reference value into an object: an external entry first, otherwise a node path, then
// optionally a component on that node. Null means it wasn't found; failures other than an external
// one are logged.
Object* ResolveOne(const json& ref, const PendingRef& p, BuildContext& ctx) {
  if (!ref.is_object()) {
    Error(ctx, p.where + ": a reference must be {\"node\": path}, found " + ref.dump());
    return nullptr;
  }
  if (auto e = ref.find("external"); e != ref.end()) {
    // External targets are returned as they are, without the accepts test. An index out of range,
    // or a build without externals, gives null silently.
    if (ctx.externals && e->is_number_unsigned() && e->get<std::size_t>() < ctx.externals->size())
      return (*ctx.externals)[e->get<std::size_t>()];
    return nullptr;
  }
  auto nodeIt = ref.find("node");
  if (nodeIt == ref.end() || !nodeIt->is_string()) {
    Error(ctx, p.where + ": a reference needs a \"node\" path");
    return nullptr;
  }
  std::string path = nodeIt->get<std::string>();
  Node* target = nullptr;
  // Inside a template, paths start below its root, and "" or "." is the root itself. In a scene
  // file the first path element names a top-level node.
  if (p.root)
    target = !path.empty() && path[0] == '#' ? FindByIndexPath(p.root, path)
             : (path.empty() || path == ".")  ? p.root
                                              : p.root->Find(path);
  else
    target = FindInScene(ctx.scene, path);
  if (!target) {
    Error(ctx, p.where + ": no node at path '" + path + "'");
    return nullptr;
  }
  // An index picks one exact component, which tells apart two of the same type, and takes
  // precedence over a "component" name.
  if (auto ci = ref.find("index"); ci != ref.end() && ci->is_number_unsigned()) {
    std::size_t i = ci->get<std::size_t>();
    Object* c = i < target->Components().size() ? target->Components()[i].get() : nullptr;
    if (c && p.accepts(c)) return c;
    Error(ctx, p.where + ": component #" + std::to_string(i) + " of '" + path + "' is missing or of the wrong kind");
    return nullptr;
  }
  std::string compType = ref.value("component", "");
  // With no type named, the node itself is tried first, so a field that accepts nodes gets the
  // node and others get the first component they accept.
  if (compType.empty() && p.accepts(target)) return target;
  for (auto& c : target->Components()) {
    // A named type narrows the search, but the component still has to pass the accepts test.
    if (!compType.empty() && ComponentRegistry::NameOf(*c) != compType) continue;
    if (p.accepts(c.get())) return c.get();
  }
  Error(ctx, p.where + ": node '" + path + "' has no " +
                 (compType.empty() ? std::string("component of the expected kind") : compType));
  return nullptr;
}

void ResolveRefs(BuildContext& ctx) {
  for (auto& p : ctx.refs) {
    if (p.isList) {
      std::vector<Object*> objs;
      // Null and unresolved elements stay in the list as null: [a, null, b] gives three entries.
      for (auto& r : p.ref) objs.push_back(r.is_null() ? nullptr : ResolveOne(r, p, ctx));
      p.setList(std::move(objs));
    } else {
      // The setter runs even when resolving failed, so a broken reference clears the field,
      // whereas a null in the file leaves it as it was.
      p.set(ResolveOne(p.ref, p, ctx));
    }
  }
  ctx.refs.clear();
}

// Ends the build: the trees become live, then their components wake in pre-order.
void Activate(BuildContext& ctx) {
  // All flags are cleared before the first component wakes, so code run by a waking component
  // finds the whole tree live.
  for (Node* n : ctx.built) TreeBuildAccess::SetPrototype(n, false);
  for (Node* n : ctx.built) {
    Handle<Node> alive(n);
    // Waking runs component code, which may add or destroy components. The copied handles keep
    // this walk independent of the node's own list, and each is checked before use.
    std::vector<Handle<Component>> comps;
    for (auto& c : n->Components()) comps.emplace_back(c.get());
    for (auto& c : comps)
      if (c && alive) TreeBuildAccess::Wake(*ctx.world, c.Get());
  }
}

using TemplateMap = std::map<std::string, std::shared_ptr<const json>>;
struct TemplateCacheService {  // a type of its own: service slots are per type
  TemplateMap map;
};
TemplateMap& TemplateCache() {
  return ServiceInstance<TemplateCacheService>("SceneTemplateCache", [] { return new TemplateCacheService(); }).map;
}

std::optional<json> ParseFile(const std::string& file, const std::string& what) {
  auto text = fs::ReadFile(file);
  if (!text) {
    LogError(what + ": cannot read " + file);
    return std::nullopt;
  }
  try {
    // The third argument makes malformed text throw, and comments in the JSON are skipped.
    return json::parse(*text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    LogError(what + " (" + file + "): malformed JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

// ------------------------------------------------------------------ public

Node* BuildNodeTree(World& world, const json& data, Node* parent, const std::string& source) {
  BuildContext ctx{&world, source};
  // Built without a parent first; references start at this root, so they don't depend on where the
  // tree ends up.
  Node* root = BuildNode(data, nullptr, ctx, true);
  if (!root) return nullptr;
  ResolveRefs(ctx);
  // Attached before Activate, so the components wake under their final parent. False keeps the
  // local position, rotation and scale from the data.
  if (parent) root->SetParent(parent, false);
  Activate(ctx);
  return root;
}

// Works in two passes: the first gives every node and component an index path, the second writes
// the values. A field may refer to an object further on in the tree, so the paths must be known
// before writing starts. With null `externals`, references leaving the tree are written as null.
json WriteNodeTree(const Node& root, std::vector<Object*>* externals) {
  // Index paths of every node and component of the tree.
  std::unordered_map<const Object*, json> refs;
  // The root is "#", its third child "#2" and that node's first child "#2/0". A component adds its
  // position in the node's list, as in {"node": "#2/0", "index": 1}.
  std::function<void(const Node*, const std::string&)> index = [&](const Node* n, const std::string& path) {
    refs[n] = json{{"node", path}};
    for (std::size_t i = 0; i < n->Components().size(); ++i)
      refs[n->Components()[i].get()] = json{{"node", path}, {"index", i}};
    for (std::size_t i = 0; i < n->GetChildCount(); ++i)
      index(n->GetChild(i), (path == "#" ? "#" : path + "/") + std::to_string(i));
  };
  index(&root, "#");
  std::function<json(Object*)> refOf = [&](Object* o) -> json {
    if (!o) return nullptr;
    auto it = refs.find(o);
    if (it != refs.end()) return it->second;
    if (!externals) return nullptr;
    // Each outside reference appends its own entry, even for an object already listed, and the
    // size after the append less one is its index.
    externals->push_back(o);
    return json{{"external", externals->size() - 1}};
  };
  std::function<json(const Node*)> write = [&](const Node* n) {
    json j = json::object();
    j["name"] = n->GetName();
    // Active state, tag and layer are written only when they differ from the defaults, while the
    // transform is written each time.
    if (!n->IsActiveSelf()) j["active"] = false;
    if (n->GetTag() != "Untagged") j["tag"] = n->GetTag();
    if (n->GetLayer() != 0) j["layer"] = n->GetLayer();
    const glm::vec3& p = n->GetLocalPosition();
    j["position"] = {p.x, p.y, p.z};
    glm::vec3 e = n->GetLocalEulerAngles();
    j["rotation"] = {e.x, e.y, e.z};
    const glm::vec3& s = n->GetLocalScale();
    j["scale"] = {s.x, s.y, s.z};
    json comps = json::array();
    for (auto& c : n->Components()) {
      if (c->IsDestroyRequested()) continue;
      std::string_view type = ComponentRegistry::NameOf(*c);
      if (type.empty()) {
        LogError("node '" + n->GetPath() + "': a component of an unregistered type cannot be copied");
        continue;
      }
      json cj = json::object();
      cj["type"] = std::string(type);
      JsonFieldWriter w(cj, refOf);
      c->VisitFields(w);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    json children = json::array();
    for (auto& ch : n->Children())
      if (!ch->IsDestroyRequested()) children.push_back(write(ch.get()));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
  };
  return write(&root);
}

// Returns shared, read-only data, which stays valid for its holder even after ClearTemplateCache.
// Only successes are stored: a missing or malformed template is looked up and logged again on each
// call.
std::shared_ptr<const json> LoadTemplate(const std::string& resourcePath) {
  auto& cache = TemplateCache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  auto file = ResolveResourcePath(resourcePath, kTreeExtensions);
  if (!file) {
    LogError("missing template '" + resourcePath + "' (no file under the assets folder)");
    return nullptr;
  }
  auto parsed = ParseFile(*file, "template '" + resourcePath + "'");
  if (!parsed) return nullptr;
  if (!parsed->is_object()) {
    LogError("template '" + resourcePath + "' (" + *file + "): the top level must be a node object");
    return nullptr;
  }
  auto ptr = std::make_shared<const json>(std::move(*parsed));
  cache[resourcePath] = ptr;
  return ptr;
}

Node* InstantiateTemplate(World& world, const std::string& resourcePath, Node* parent) {
  // Holding the pointer keeps the JSON alive during the build, even if waking components clear the
  // cache.
  auto tpl = LoadTemplate(resourcePath);
  if (!tpl) return nullptr;
  return BuildNodeTree(world, *tpl, parent, "template '" + resourcePath + "'");
}

void ClearTemplateCache() { TemplateCache().clear(); }

// Checks only that a file exists; LoadSceneFile can still fail on its contents.
bool SceneFileExists(const std::string& sceneName) {
  return ResolveResourcePath("Scenes/" + sceneName, kTreeExtensions).has_value();
}

// Returns false only when the file is missing, unreadable or not of the expected form. Faults in
// single nodes are logged and the rest of the scene still loads.
bool LoadSceneFile(World& world, Scene& scene, const std::string& sceneName) {
  auto file = ResolveResourcePath("Scenes/" + sceneName, kTreeExtensions);
  if (!file) {
    LogError("missing scene file 'Scenes/" + sceneName + "'");
    return false;
  }
  std::string what = "scene '" + sceneName + "'";
  auto parsed = ParseFile(*file, what);
  if (!parsed) return false;
  // find gives end() for a value that isn't an object, so it can run before the type test.
  auto nodes = parsed->find("nodes");
  if (!parsed->is_object() || nodes == parsed->end() || !nodes->is_array()) {
    LogError(what + " (" + *file + "): expected {\"nodes\": [...]}");
    return false;
  }
  BuildContext ctx{&world, what + " (" + *file + ")"};
  ctx.scene = &scene;
  for (auto& n : *nodes) {
    // With no template root, references queued by these nodes are looked up through the scene.
    ctx.currentRoot = nullptr;
    BuildNode(n, nullptr, ctx, false);
  }
  // Runs after all top-level nodes are built, so references may cross between them in both
  // directions.
  ResolveRefs(ctx);
  Activate(ctx);
  return true;
}

// Copies through JSON: references within the source lead to the matching parts of the copy, while
// those leading out of it keep pointing at the original objects through `externals`.
Node* World::Instantiate(const Node& source, Node* parent, bool keepWorldPose) {
  std::vector<Object*> externals;
  json data = WriteNodeTree(source, &externals);
  BuildContext ctx{this, "copy of '" + source.GetPath() + "'"};
  ctx.externals = &externals;
  Node* root = BuildNode(data, nullptr, ctx, true);
  if (!root) return nullptr;
  ResolveRefs(ctx);
  // The data holds local values, so a source at local x = 1 under an unrotated, unscaled parent at
  // x = 10 starts its copy at 1, and this moves it to 11. It comes before SetParent, which is then
  // told to keep that world pose; without the flag the local values apply under the new parent.
  if (keepWorldPose) {
    root->SetPosition(source.GetPosition());
    root->SetRotation(source.GetRotation());
  }
  if (parent) root->SetParent(parent, keepWorldPose);
  Activate(ctx);
  return root;
}

}  // namespace eng
