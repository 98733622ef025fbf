// Keeps app_lib non-empty before any source exists.
