resource "velmora_volume" "media" {
  name          = "media"
  size_bytes    = 10737418240
  storage_class = "standard"
}

resource "velmora_compute_snapshot" "media" {
  name             = "media-weekly"
  source_volume_id = velmora_volume.media.id
}

data "velmora_compute_snapshot" "example" {
  id         = velmora_compute_snapshot.media.id
  project_id = velmora_compute_snapshot.media.project_id
}
