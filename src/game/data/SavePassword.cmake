# The save-file cipher password reaches game_data as a compile definition. An empty
# LONGSHOT_SAVE_PASSWORD means the shipped default, so files stay readable across
# builds that do not set it. Messages here never print the value.
set(_longshot_save_password "${LONGSHOT_SAVE_PASSWORD}")
set(_longshot_save_password_is_default 0)
if(_longshot_save_password STREQUAL "")
  set(_longshot_save_password "q8w2n5v7b1m4k6j9h3g0f2d5s8a1p7")
  set(_longshot_save_password_is_default 1)
endif()
# The key is the first 16 characters as bytes, so only ASCII works; quotes,
# backslashes and list separators would break the definition itself.
string(LENGTH "${_longshot_save_password}" _longshot_save_password_length)
if(_longshot_save_password_length LESS 16 OR NOT _longshot_save_password MATCHES "^[A-Za-z0-9_.~!@#%^&*+=:,/?-]+$")
  message(FATAL_ERROR "LONGSHOT_SAVE_PASSWORD must be at least 16 characters of letters, digits or _.~!@#%^&*+=:,/?-")
endif()
target_compile_definitions(game_data PRIVATE
  LONGSHOT_SAVE_PASSWORD="${_longshot_save_password}"
  LONGSHOT_SAVE_PASSWORD_IS_DEFAULT=${_longshot_save_password_is_default})
unset(_longshot_save_password)
