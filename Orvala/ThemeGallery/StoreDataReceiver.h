#pragma once
// What the theme data source reports to the gallery. Every call is made on the main thread,
// synchronously, while the receiver still exists (the data source holds it weakly).

#include <optional>
#include <set>
#include <string>

namespace orvala {

class StoreDataReceiver {
 public:
  virtual ~StoreDataReceiver() = default;
  // The merged list has been rebuilt; none: any pack may have changed.
  virtual void dataSourceChangedForProductID(const std::optional<std::string>& productID) {}
  // Positions in allThemePacks() of the packs new since the previous merge, in the new order;
  // made before the dataSourceChangedForProductID that follows every merge.
  virtual void insertSections(const std::set<size_t>& sections) {}
  // That pack's download moved on or failed (its state says which).
  virtual void downloadProgressChangedForProductID(const std::string& productID) {}
  virtual void downloadFinishedForProductID(const std::string& productID) {}
};

}  // namespace orvala
