# The shares of an image are imported by "<project_id>/<image_id>".
terraform import velmora_compute_image_share.example p-web/img-4f5a6b7c
