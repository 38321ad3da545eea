/*
 * Lets the user pick or name a file within one root folder, through a dialog built entirely in
 * code. FileBrowserModel holds the current folder and its listing and decides which folders may be
 * entered and which names accepted; FileBrowser draws that state and passes clicks back to it.
 * Open prepares the model before it creates any node, and after a change of folder or selection
 * both lists are rebuilt from the model. The request's callbacks are moved out before use and
 * `answered_` is set first, so one dialog gives one answer, whether by Confirm, Cancel or its
 * destruction.
 */
#include "platform/ui/FileBrowser.h"

#include <algorithm>
#include <system_error>

#include "platform/core/AppFacts.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteInfo.h"
#include "platform/ui/Text.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The one open dialog. As a handle it stops resolving when the component is destroyed.
Handle<FileBrowser> g_open;

// Canonical form of an existing path, or empty.
fs::path Canonical(const fs::path& p) {
  // Resolves links and ".." parts, which needs the path to exist. A failure becomes an empty path,
  // and Inside refuses that.
  std::error_code ec;
  fs::path c = fs::canonical(p, ec);
  return ec ? fs::path() : c;
}

// Compares whole path parts, not characters, so "/data/apple" is not within "/data/app"; the root
// counts as within itself. Both paths must be canonical, or a ".." or a link could lead out
// unnoticed.
bool IsWithin(const fs::path& canonical, const fs::path& root) {
  auto [r, c] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
  return r == root.end();
}

}  // namespace

// --- model ---------------------------------------------------------------------

bool FileBrowserModel::Reset(const std::string& initialPath, const std::string& rootFolder) {
  initialName_.clear();
  std::error_code ec;
  // An empty path falls back to the persistent data folder and, if that is empty too, to the
  // working directory.
  fs::path initial = initialPath.empty() ? fs::path(AppFacts::Instance().persistentDataPath) : fs::path(initialPath);
  if (initial.empty()) initial = fs::current_path(ec);
  fs::path folder = initial;
  if (!fs::is_directory(folder, ec)) {
    // A file (existing or to be written): show its folder, put its name in the field.
    initialName_ = initial.filename().string();
    folder = initial.parent_path();
  }
  fs::path canonicalFolder = Canonical(folder);
  if (canonicalFolder.empty() || !fs::is_directory(canonicalFolder, ec)) {
    LogError("File browser: the folder '" + folder.string() + "' does not exist");
    return false;
  }
  // Without a root folder the starting folder becomes the root, so the user can go down from it
  // but not up.
  fs::path canonicalRoot = rootFolder.empty() ? canonicalFolder : Canonical(rootFolder);
  if (canonicalRoot.empty() || !fs::is_directory(canonicalRoot, ec)) {
    LogError("File browser: the root folder '" + rootFolder + "' does not exist");
    return false;
  }
  if (!IsWithin(canonicalFolder, canonicalRoot)) {
    LogError("File browser: '" + folder.string() + "' lies outside the root folder '" + rootFolder + "'");
    return false;
  }
  // An unusable suggested name is dropped instead of failing the whole call.
  if (!CheckName(initialName_).empty()) initialName_.clear();
  // The folders change only after all checks have passed, so a failed Reset leaves the previous
  // ones in place.
  root_ = canonicalRoot;
  folder_ = canonicalFolder;
  Refresh();
  return true;
}

bool FileBrowserModel::Inside(const fs::path& canonical) const { return !canonical.empty() && IsWithin(canonical, root_); }

std::string FileBrowserModel::DisplayFolder() const {
  // Shows the place relative to the root: with root "/data/app", the folder "/data/app/saves/old"
  // appears as "/saves/old". At the root the relative path is ".", shown as "/".
  fs::path rel = folder_.lexically_relative(root_);
  std::string text = rel.generic_string();
  return text.empty() || text == "." ? "/" : "/" + text;
}

void FileBrowserModel::Refresh() {
  entries_.clear();
  std::vector<Entry> folders, files;
  std::error_code ec;
  // The error-code forms keep the iterator from throwing. A failure ends the loop quietly and
  // leaves the entries read so far.
  for (fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Leaves out names starting with a dot, and names CheckName would refuse when the user picked
    // them.
    if (name.empty() || name[0] == '.' || !CheckName(name).empty()) continue;
    // Kept apart from `ec`, which the loop condition tests; one unreadable entry must not end the
    // listing.
    std::error_code statError;
    const bool isFolder = it->is_directory(statError);
    const bool isFile = it->is_regular_file(statError);
    if (!isFolder && !isFile) continue;
    // The type tests above follow links, so a link looks like its target here. It is listed only
    // if that target lies inside the root.
    if (it->is_symlink(statError) && !Inside(Canonical(it->path()))) continue;
    (isFolder ? folders : files).push_back({name, isFolder});
  }
  // Compares bytes, so "B" sorts before "a".
  auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  if (folder_ != root_) entries_.push_back({"..", true});
  entries_.insert(entries_.end(), folders.begin(), folders.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
}

bool FileBrowserModel::Enter(std::string_view name) {
  if (name == "..") {
    if (folder_ == root_) return false;
    // The folder is canonical and strictly below the root at this point, so its parent is still
    // inside.
    folder_ = folder_.parent_path();
    Refresh();
    return true;
  }
  // Only a folder in the current listing can be entered; text such as "a/b" matches no entry and
  // is refused.
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.folder && e.name == name; });
  if (it == entries_.end()) return false;
  // Resolved and checked again, since the disk may have changed after the listing was made. For a
  // link the current folder becomes its target, so ".." then leads to the target's parent and not
  // back to where the link was.
  fs::path target = Canonical(folder_ / it->name);
  if (!Inside(target)) return false;
  std::error_code ec;
  if (!fs::is_directory(target, ec)) return false;
  folder_ = target;
  Refresh();
  return true;
}

// Returns the message to show the user, or an empty string when the name is acceptable.
std::string FileBrowserModel::CheckName(std::string_view name) {
  if (name.empty()) return "Type a file name.";
  if (name == "." || name == "..") return "That is not a file name.";
  // Counts bytes, so a letter that takes two bytes in UTF-8 counts twice.
  if (name.size() > 255) return "The name is too long.";
  // Read as unsigned, because bytes of non-ASCII text could otherwise be negative and be taken for
  // control characters.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\') return "Type a file name only, without folders.";
    if (c < 0x20 || c == 0x7f) return "The name holds a character files cannot have.";
  }
  return {};
}

// Returns the path as folder plus name, or nothing with the reason in `why`, which may be null.
// With `mustExist` false a new name is accepted, and so is an existing regular file.
std::optional<fs::path> FileBrowserModel::Choose(std::string_view name, bool mustExist, std::string* why) const {
  auto refuse = [why](std::string reason) -> std::optional<fs::path> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (std::string bad = CheckName(name); !bad.empty()) return refuse(bad);
  const fs::path path = folder_ / fs::path(std::string(name));
  std::error_code ec;
  // Does not follow links, so a link with no target still counts as existing. Canonical then fails
  // on it and the name is refused, where a following test would take it for a new file.
  const auto status = fs::symlink_status(path, ec);
  const bool exists = !ec && fs::exists(status);
  if (exists) {
    const fs::path target = Canonical(path);
    if (!Inside(target)) return refuse("That file leads outside this folder.");
    if (fs::is_directory(target, ec)) return refuse("That is a folder; tap it in the list to open it.");
    if (!fs::is_regular_file(target, ec)) return refuse("That is not a file.");
  } else if (mustExist) {
    return refuse("There is no file of that name here.");
  }
  if (why) why->clear();
  return path;
}

// --- dialog --------------------------------------------------------------------

namespace {

constexpr int kUiLayer = 5;
// The distance from one row to the next; the row itself is 6 shorter, which leaves a gap.
constexpr float kRowHeight = 58.0f;
const Color kPanel{0.11f, 0.14f, 0.20f, 1.0f};
const Color kWell{0.06f, 0.08f, 0.12f, 1.0f};
const Color kRow{0.20f, 0.25f, 0.34f, 1.0f};
const Color kRowSelected{0.30f, 0.55f, 0.85f, 1.0f};
const Color kFolderMark{0.98f, 0.75f, 0.30f, 1.0f};
const Color kFileMark{0.62f, 0.78f, 0.95f, 1.0f};
const Color kTitle{1.0f, 0.86f, 0.35f, 1.0f};
const Color kLabel{0.70f, 0.76f, 0.86f, 1.0f};
const Color kError{1.0f, 0.45f, 0.40f, 1.0f};

// The size is relative to the anchors: with both anchors at one point it is the size itself, and
// with spread anchors it is added to the parent's extent.
Node* UiNode(Node* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
             glm::vec2 size, glm::vec2 position) {
  Node* n = parent->CreateChild(name);
  n->SetLayer(kUiLayer);
  auto* rt = RectTransform::Of(n);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return n;
}

// Centred in the parent at `position`.
Node* Box(Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
  return UiNode(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

Image* AddImage(Node* n, const std::string& sprite, const Color& color) {
  auto* img = n->AddComponent<Image>();
  img->SetSprite(sprite);
  img->SetColor(color);
  // Sprites with a border are drawn sliced, so their corners keep their shape at any size. An
  // empty sprite name skips the lookup.
  if (!sprite.empty() && GetSpriteInfo(sprite).border != glm::vec4(0.0f)) img->type = ImageType::Sliced;
  return img;
}

Text* AddText(Node* n, const std::string& text, int size, const Color& color, TextAnchor align) {
  auto* t = n->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->settings.alignment = align;
  t->settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  t->SetRichText(false);  // names are shown as they are, tags and all
  t->SetRaycastTarget(false);
  return t;
}

Text* Label(Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position, const std::string& text,
            int fontSize, const Color& color, TextAnchor align = TextAnchor::MiddleLeft) {
  return AddText(Box(parent, name, size, position), text, fontSize, color, align);
}

// Fills the parent's rect, inset by `inset` on the left and right.
Node* Fill(Node* parent, const std::string& name, float inset = 0.0f) {
  // An inset of 18 gives a width of -36 relative to the parent, which is 18 off each side.
  return UiNode(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, 0}, {0, 0});
}

Button* MakeButton(Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position, const std::string& text,
                   const std::string& sprite) {
  Node* n = Box(parent, name, size, position);
  Image* bg = AddImage(n, sprite, Color::White());
  auto* button = n->AddComponent<Button>();
  button->targetGraphic = Handle<Graphic>(bg);
  AddText(Fill(n, "txt_label"), text, 34, Color::White(), TextAnchor::MiddleCenter);
  return button;
}

// A masked, vertically scrolling list; returns its content node (rows stack from the top).
Node* MakeList(Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
  Node* view = Box(parent, name, size, position);
  AddImage(view, "Sprites/UI/Panel", kWell);
  view->AddComponent<RectMask>();
  // Anchored and pivoted at the top edge, so the content grows downwards when FillList sets its
  // height; until then it has none.
  Node* content = UiNode(view, "Content", {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, 0});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = Handle<RectTransform>(content->GetComponent<RectTransform>());
  scroll->horizontal = false;
  scroll->movementType = MovementType::Clamped;
  return content;
}

}  // namespace

FileBrowser* FileBrowser::Current() { return g_open.Get(); }

// Returns the dialog, which lives on a node of the current world, or null if it could not open. In
// that case onCancel has already run before the return, so the caller gets an answer either way.
FileBrowser* FileBrowser::Open(FileBrowserRequest request) {
  World* world = World::Current();
  FileBrowserModel model;
  // The order matters: with a dialog already open or no world, the model is not touched and the
  // disk is not read.
  if (IsOpen() || world == nullptr || !model.Reset(request.initialPath, request.rootFolder)) {
    if (IsOpen()) LogError("File browser: a dialog is already open");
    if (auto cancel = std::move(request.onCancel)) cancel();
    return nullptr;
  }
  Node* root = world->CreateNode("FileBrowser");
  root->SetLayer(kUiLayer);
  RectTransform::Of(root);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  // The panel is 660 by 1060, so at this reference size it keeps margins of 30 at the sides and
  // 110 above and below.
  scaler->referenceResolution = {720, 1280};
  scaler->screenMatchMode = ScreenMatchMode::Expand;
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = 32767;  // above every canvas of the app
  auto* browser = root->AddComponent<FileBrowser>();
  // Request, model and selection must be in place before Build, which reads all three.
  browser->request_ = std::move(request);
  browser->model_ = std::move(model);
  browser->selected_ = browser->model_.InitialName();
  g_open = Handle<FileBrowser>(browser);
  browser->Build();
  // Laid out right away, so the rects are valid as soon as the caller has the dialog.
  canvas->UpdateCanvas();
  return browser;
}

// The result tells the caller whether there was a dialog to close.
bool FileBrowser::CancelOpen() {
  FileBrowser* open = Current();
  if (open == nullptr) return false;
  open->Cancel();
  return true;
}

void FileBrowser::Build() {
  Node* root = GetNode();
  AddImage(Fill(root, "img_backdrop"), "", request_.backdrop);  // blocks touches to what is below

  // Positions below are measured from the panel's centre, upwards positive, to the centre of the
  // child. The folder list at 205 with a height of 230 therefore spans 90 to 320; a change in one
  // height means moving its neighbours.
  Node* panel = Box(root, "Panel", {660, 1060}, {0, 0});
  AddImage(panel, "Sprites/UI/Panel", kPanel);
  titleText_ = Label(panel, "txt_title", {600, 70}, {0, 470}, request_.title, 48, kTitle, TextAnchor::MiddleCenter);

  Node* bar = Box(panel, "FolderBar", {600, 64}, {0, 395});
  AddImage(bar, "Sprites/UI/Panel", kWell);
  Handle<FileBrowser> self(this);
  folderText_ = Label(bar, "txt_folder", {560, 56}, {0, 0}, model_.DisplayFolder(), 28, Color::White());

  Label(panel, "txt_folders", {600, 40}, {0, 338}, "Folders", 26, kLabel);
  folderContent_ = MakeList(panel, "list_folders", {600, 230}, {0, 205});
  Label(panel, "txt_files", {600, 40}, {0, 66}, "Files", 26, kLabel);
  fileContent_ = MakeList(panel, "list_files", {600, 330}, {0, -118});

  Label(panel, "txt_name", {600, 40}, {0, -312}, "File name", 26, kLabel);
  Node* fieldNode = Box(panel, "input_name", {600, 68}, {0, -366});
  Image* fieldBg = AddImage(fieldNode, "Sprites/UI/Panel", Color::White());
  fieldBg->SetColor(Color(0.93f, 0.95f, 0.98f, 1.0f));
  auto* field = fieldNode->AddComponent<InputField>();
  field->targetGraphic = Handle<Graphic>(fieldBg);
  field->textComponent = Handle<Text>(AddText(Fill(fieldNode, "Text", 18), "", 30, Color(0.08f, 0.1f, 0.15f, 1),
                                              TextAnchor::MiddleLeft));
  field->placeholder = Handle<Graphic>(AddText(Fill(fieldNode, "Placeholder", 18),
                                               request_.mode == FileBrowserMode::Save ? "Name of the new file"
                                                                                      : "Tap a file in the list",
                                               30, Color(0.45f, 0.5f, 0.58f, 1), TextAnchor::MiddleLeft));
  field->SetCharacterLimit(255);
  field->SetTextWithoutNotify(selected_);
  // Editing the name removes the last refusal, which was about the old text. The highlighted row
  // stays as it is until the lists are rebuilt.
  field->onValueChanged.AddListener([self](const std::string&) {
    if (!self) return;
    self->message_.clear();
    if (self->messageText_) self->messageText_->SetText("");
  });
  nameField_ = Handle<InputField>(field);

  messageText_ = Label(panel, "txt_message", {600, 40}, {0, -418}, "", 24, kError, TextAnchor::MiddleCenter);

  Button* cancel = MakeButton(panel, "btn_cancel", {280, 88}, {-150, -478}, request_.cancelText, "Sprites/UI/Button");
  cancel->onClick.AddListener([self] {
    if (self) self->Cancel();
  });
  Button* ok = MakeButton(panel, "btn_ok", {280, 88}, {150, -478}, request_.confirmText, "Sprites/UI/ButtonGreen");
  ok->onClick.AddListener([self] {
    if (self) self->Confirm();
  });
  // Comes last because it fills the two content nodes created above.
  Rebuild();
}

// Replaces all rows of one list. Both lists read the same entries and keep those whose kind
// matches `folders`, so ".." lands among the folders.
void FileBrowser::FillList(Node* content, bool folders) {
  for (const auto& child : content->Children()) GetNode()->GetWorld()->Destroy(child.get());
  Handle<FileBrowser> self(this);
  // Rows hang from the top edge, so y falls: -6, -64, -122 and so on.
  float y = -6.0f;
  int rows = 0;
  for (const auto& entry : model_.Entries()) {
    if (entry.folder != folders) continue;
    Node* row = UiNode(content, (folders ? "folder_" : "file_") + entry.name, {0, 1}, {1, 1}, {0.5f, 1.0f},
                       {-12, kRowHeight - 6}, {0, y});
    // Folders are not highlighted; a click on one enters it at once.
    const bool selected = !folders && entry.name == selected_;
    Image* bg = AddImage(row, "Sprites/UI/Button", selected ? kRowSelected : kRow);
    auto* button = row->AddComponent<Button>();
    button->targetGraphic = Handle<Graphic>(bg);
    Node* mark = UiNode(row, "img_mark", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, folders ? glm::vec2(30, 24) : glm::vec2(22, 28),
                        {30, 0});
    AddImage(mark, "Sprites/UI/Panel", folders ? kFolderMark : kFileMark)->SetRaycastTarget(false);
    // Starts 60 from the left, past the mark, and is 70 narrower than the row, which leaves 10
    // free on the right.
    Node* label = UiNode(row, "txt_name", {0, 0}, {1, 1}, {0, 0.5f}, {-70, 0}, {60, 0});
    AddText(label, entry.name == ".." ? ".. (up)" : entry.name, 28, Color::White(), TextAnchor::MiddleLeft);
    // Copied for the listener, because the entry goes away when the model refreshes its listing.
    const std::string name = entry.name;
    button->onClick.AddListener([self, name, folders] {
      if (!self) return;
      if (folders) {
        self->EnterFolder(name);
      } else {
        self->SelectFile(name);
      }
    });
    y -= kRowHeight;
    ++rows;
  }
  if (rows == 0) {
    Node* empty = UiNode(content, "txt_empty", {0, 1}, {1, 1}, {0.5f, 1.0f}, {-24, kRowHeight}, {0, -6});
    AddText(empty, folders ? "No folders here" : "No files here", 26, kLabel, TextAnchor::MiddleCenter);
    // The notice takes up one row, so an empty list still has a height.
    ++rows;
  }
  // Two rows give 2 * 58 + 6 = 122: the 6 above the first row, two steps of 58, and with them a
  // gap of 6 below the last.
  RectTransform::Of(content)->SetSizeDelta({0, static_cast<float>(rows) * kRowHeight + 6.0f});
}

void FileBrowser::Rebuild() {
  if (folderText_) folderText_->SetText(model_.DisplayFolder());
  if (Node* n = folderContent_.Get()) FillList(n, true);
  if (Node* n = fileContent_.Get()) FillList(n, false);
}

bool FileBrowser::EnterFolder(std::string_view name) {
  if (answered_ || !model_.Enter(name)) return false;
  selected_.clear();
  // When loading, a name from the old folder means nothing in the new one. When saving it is kept,
  // so the user can type a name first and then look for the folder.
  if (request_.mode == FileBrowserMode::Load) SetFileName("");
  Rebuild();
  return true;
}

// Only fills in the name and moves the highlight; the choice is made in Confirm, and the text may
// be edited before that.
void FileBrowser::SelectFile(std::string_view name) {
  if (answered_) return;
  selected_ = std::string(name);
  SetFileName(selected_);
  Rebuild();
}

// The field's text wins over the highlighted row, which serves only when the field is gone.
std::string FileBrowser::FileName() const { return nameField_ ? nameField_->GetText() : selected_; }

void FileBrowser::SetFileName(const std::string& name) {
  if (nameField_) nameField_->SetText(name);
  message_.clear();
  if (messageText_) messageText_->SetText("");
}

bool FileBrowser::Confirm() {
  if (answered_) return false;
  std::string why;
  // Loading requires the file to exist; saving does not. A refusal shows the reason and leaves the
  // dialog open for another try.
  auto chosen = model_.Choose(FileName(), request_.mode == FileBrowserMode::Load, &why);
  if (!chosen) {
    message_ = why;
    if (messageText_) messageText_->SetText(why);
    return false;
  }
  // Set before Close, so OnDestroy does not report a cancel for a dialog that was confirmed.
  answered_ = true;
  // Moved to a local, since the dialog is being torn down by the time it runs. It is called after
  // Close, when no dialog is registered any more, so the callback may open the next one.
  auto callback = std::move(request_.onConfirm);
  request_.onCancel = nullptr;
  Close();
  if (callback) callback({chosen->string()});
  return true;
}

void FileBrowser::Cancel() {
  if (answered_) return;
  answered_ = true;
  auto callback = std::move(request_.onCancel);
  // The other callback is dropped, which releases whatever it had captured.
  request_.onConfirm = nullptr;
  Close();
  if (callback) callback();
}

void FileBrowser::Close() {
  // Cleared at once instead of when the node goes, and only if it still refers to this dialog, so
  // a newer one is not forgotten.
  if (g_open.Get() == this) g_open.Reset();
  if (Node* n = GetNode(); n && n->GetWorld()) n->GetWorld()->Destroy(n);
}

void FileBrowser::OnDestroy() {
  if (g_open.Get() == this) g_open.Reset();
  // Gone without an answer (its scene was unloaded): the caller still hears one.
  if (!answered_) {
    // Set before the callback, so a Cancel or Confirm made from inside it does nothing.
    answered_ = true;
    if (auto callback = std::move(request_.onCancel)) callback();
  }
}

}  // namespace eng
