#pragma once
// A render sorting slot: an order inside a named sorting layer.
#include <string>

struct STSortingOrderInfo {
  int m_nOrder = 0;
  std::string m_oLayer;
  bool operator==(const STSortingOrderInfo&) const = default;
};
