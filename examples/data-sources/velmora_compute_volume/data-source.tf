resource "velmora_volume" "archive" {
  name          = "archive"
  size_bytes    = 53687091200
  storage_class = "standard"
}

data "velmora_compute_volume" "example" {
  id         = velmora_volume.archive.id
  project_id = velmora_volume.archive.project_id
}
