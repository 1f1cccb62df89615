// While setup runs, whoever asks the POST manager for a box gets a graphical one.
#pragma once

#include "platform/contracts/post_manager.h"

namespace frontend {

/// Replaces five services for as long as it lives.
class PostServiceLoan {
 public:
  PostServiceLoan();
  PostServiceLoan(const PostServiceLoan&) = delete;
  ~PostServiceLoan();

 private:
  void Exchange();

  POST_MANAGER_PROTOCOL* manager_;
  /// The five that are not in the manager's table just now.
  POST_MANAGER_PROTOCOL spare_{};
};

}  // namespace frontend
