# An attachment is imported by "<instance_id>/<volume_id>".
terraform import velmora_compute_volume_attachment.example i-0123abcd/vol-6d7e8f9a
