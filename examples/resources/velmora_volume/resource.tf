resource "velmora_volume" "example" {
  name          = "postgres-data"
  size_bytes    = 107374182400
  storage_class = "standard"
}
