# An image is imported by "<project_id>/<id>".
terraform import velmora_compute_image.example p-web/img-4f5a6b7c
