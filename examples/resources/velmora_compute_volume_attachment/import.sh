# An attachment is imported by "<project_id>/<instance_id>/<volume_id>". The
# short form "<instance_id>/<volume_id>" imports it from the provider's
# default project (`project` on the provider block, or VELMORA_PROJECT).
terraform import velmora_compute_volume_attachment.example p-web/i-0123abcd/vol-6d7e8f9a
