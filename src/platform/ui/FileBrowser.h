#pragma once
// The in-app file browser: a save or load dialog drawn with the UI toolkit on a
// canvas of its own above every other canvas.
//
// The dialog shows one folder at a time below a root folder it never leaves: a
// list of its sub-folders (plus "..", except at the root), a list of its files, a
// file name field, and the confirm and cancel buttons. Tapping a folder enters
// it; tapping a file puts its name in the field. Confirm hands the chosen file's
// absolute path to the caller and closes the dialog; cancel (the button, or
// CancelOpen from the app's back key) closes it and tells the caller so. Each
// request gets exactly one answer, confirm or cancel, at most once.
//
// What the user types is a plain file name in the folder shown: no separators,
// no "." or "..", no control characters. The chosen path is checked against the
// root after resolving symbolic links, and entries whose links lead outside the
// root are not listed, so nothing typed or tapped reaches outside what the
// dialog shows. The browser only reads folder listings; it never opens,
// creates or deletes files and never runs a shell: the caller does the
// reading or writing.
//
// One dialog at a time (Open refuses a second one). Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace eng {

class Button;
class InputField;
class RectTransform;
class Text;

enum class FileBrowserMode { Load, Save };

struct FileBrowserRequest {
  FileBrowserMode mode = FileBrowserMode::Load;
  std::string title = "Load";
  std::string confirmText = "Select";
  std::string cancelText = "Cancel";
  // A folder, or a file whose folder is shown and whose name fills the field.
  // Empty: the application's data folder.
  std::string initialPath;
  // The dialog shows nothing outside this folder. Empty: the initial folder.
  std::string rootFolder;
  // Behind the dialog; transparent still blocks touches to what is below.
  Color backdrop{0.0f, 0.0f, 0.0f, 0.6f};
  std::function<void(const std::vector<std::string>& paths)> onConfirm;
  std::function<void()> onCancel;
};

// The folder logic of the dialog, without UI (the dialog's rows show it).
class FileBrowserModel {
 public:
  struct Entry {
    std::string name;
    bool folder = false;
  };

  // False (logged) when the root or initial folder does not exist or the initial
  // path lies outside the root.
  bool Reset(const std::string& initialPath, const std::string& rootFolder);

  const std::filesystem::path& Root() const { return root_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // The folder as the dialog shows it: "/" for the root, "/a/b" below it.
  std::string DisplayFolder() const;
  // Folders first ("..", then by name), then files by name; hidden entries and
  // links that lead outside the root are left out.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The file name taken from the initial path, if it named a file.
  const std::string& InitialName() const { return initialName_; }

  // Enters a listed sub-folder, or ".." to go up (never above the root).
  bool Enter(std::string_view name);
  // Re-reads the folder (it may have changed on disk).
  void Refresh();

  // Why a typed name is refused ("" when it is a plain file name).
  static std::string CheckName(std::string_view name);
  // The absolute path of `name` in the folder shown, or nullopt with the reason
  // in `why`: a refused name, a folder, a link leading outside the root, or for
  // loading a file that does not exist.
  std::optional<std::filesystem::path> Choose(std::string_view name, bool mustExist, std::string* why) const;

 private:
  bool Inside(const std::filesystem::path& canonical) const;

  std::filesystem::path root_;
  std::filesystem::path folder_;
  std::string initialName_;
  std::vector<Entry> entries_;
};

class FileBrowser final : public Component {
 public:
  // Opens the dialog in the active scene. Null when another dialog is open or
  // the folders are unusable; the request's cancel callback then runs at once.
  static FileBrowser* Open(FileBrowserRequest request);
  static FileBrowser* Current();
  static bool IsOpen() { return Current() != nullptr; }
  // Cancels the open dialog as its cancel button does; false when none is open.
  static bool CancelOpen();

  const FileBrowserModel& Model() const { return model_; }
  FileBrowserMode Mode() const { return request_.mode; }
  // What the rows and buttons do, callable from code too.
  bool EnterFolder(std::string_view name);
  void SelectFile(std::string_view name);
  std::string FileName() const;
  void SetFileName(const std::string& name);
  // Confirms the name in the field; false (message shown) when it is refused.
  bool Confirm();
  void Cancel();
  // Why the last confirm was refused ("" after a good one).
  const std::string& Message() const { return message_; }

 protected:
  void OnDestroy() override;

 private:
  void Build();
  void Rebuild();
  void FillList(Node* content, bool folders);
  void Close();

  FileBrowserRequest request_;
  FileBrowserModel model_;
  std::string message_;
  std::string selected_;
  bool answered_ = false;
  Handle<Text> titleText_, folderText_, messageText_;
  Handle<InputField> nameField_;
  Handle<Node> folderContent_, fileContent_;
};

}  // namespace eng
