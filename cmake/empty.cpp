// Keeps a library with no code of its own yet linkable.
namespace { [[maybe_unused]] int mir_empty_unit = 0; }
